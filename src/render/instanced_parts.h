#pragma once
// The parts of instanced models (engine::ModelInstances: projectiles in flight) as the renderer
// draws a MeshRenderer: each part at each placement, and a tracer behind each glowing part that
// moved since the frame before.
#include <functional>

#include "platform/math.h"
#include "platform/render_model/mesh_renderer.h"

namespace outpost::render {

// One shape to draw: what the renderer reads of a MeshRenderer.
struct PartToDraw {
    engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Box;
    engine::Matrix4 node{1.0f};  // the part's node in the world
    engine::Vector3 offset{0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 scale{1.0f};
    engine::Color albedo{0.8f, 0.8f, 0.8f, 1.0f};
    const engine::Material* material = nullptr;
    bool castShadows = true;
    bool unlit = false;
};

// Every part of every placement of the current world's instanced models.
void ForEachInstancedPart(const std::function<void(const PartToDraw&)>& draw);

// Every glowing part that moved in the latest step: where it is and where it was.
void ForEachInstancedStreak(
    const std::function<void(engine::Vector3 current, engine::Vector3 previous, const PartToDraw&)>& draw);

}  // namespace outpost::render
