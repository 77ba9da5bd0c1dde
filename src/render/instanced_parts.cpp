/*
 * Walks the placed copies of the models and hands each drawable piece to a callback, with its
 * matrices worked out on the spot. One walk yields the parts of each placement, the other the
 * start and end points of unlit parts whose placement moved.
 */
#include "render/instanced_parts.h"

#include "platform/render_model/model_instances.h"

namespace outpost::render {
namespace {

engine::Matrix4 PlacementMatrix(engine::Vector3 position, engine::Quaternion rotation) {
    // The rotation applies first, about the model's own origin, and then the move.
    return glm::translate(engine::Matrix4(1.0f), position) * glm::mat4_cast(rotation);
}

// Only the node is combined with the placement; offset, rotation and scale pass through
// separately, and material is a bare pointer that does not keep its target alive.
PartToDraw Draw(const engine::ModelInstances::Part& part, const engine::Matrix4& placement) {
    PartToDraw d;
    d.mesh = part.mesh;
    d.node = placement * part.node;
    d.offset = part.offset;
    d.rotation = part.rotation;
    d.scale = part.scale;
    d.albedo = part.albedo;
    d.material = part.material.get();
    d.castShadows = part.castShadows;
    d.unlit = part.unlit;
    return d;
}

}  // namespace

void ForEachInstancedPart(const std::function<void(const PartToDraw&)>& draw) {
    for (const engine::ModelInstances* model : engine::ModelInstances::All()) {
        if (!model || model->parts.empty()) continue;
        for (const engine::ModelInstances::Placement& p : model->placements) {
            const engine::Matrix4 at = PlacementMatrix(p.position, p.rotation);
            for (const engine::ModelInstances::Part& part : model->parts) draw(Draw(part, at));
        }
    }
}

void ForEachInstancedStreak(
    const std::function<void(engine::Vector3 current, engine::Vector3 previous, const PartToDraw&)>& draw) {
    for (const engine::ModelInstances* model : engine::ModelInstances::All()) {
        if (!model) continue;
        for (const engine::ModelInstances::Part& part : model->parts) {
            if (!part.unlit) continue;
            for (const engine::ModelInstances::Placement& p : model->placements) {
                if (!p.moved) continue;
                const PartToDraw now = Draw(part, PlacementMatrix(p.position, p.rotation));
                // Both points use the current rotation, so with an affine node a move from (4, 0,
                // 2) to (5, 0, 2) gives points (1, 0, 0) apart, however the model is turned.
                const engine::Matrix4 before = PlacementMatrix(p.previous, p.rotation) * part.node;
                draw(engine::Vector3(now.node * engine::Vector4(part.offset, 1.0f)),
                     engine::Vector3(before * engine::Vector4(part.offset, 1.0f)), now);
            }
        }
    }
}

}  // namespace outpost::render
