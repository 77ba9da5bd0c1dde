#pragma once
// One model drawn at many placements without a scene object each: the renderer draws every part
// of the look once per placement, as it draws a MeshRenderer. For the many short-lived things
// (projectiles in flight) whose only scene presence would be their look.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/list_slot.h"
#include "platform/math.h"
#include "platform/render_model/mesh_renderer.h"

namespace engine {

class GameObject;
class World;

class ModelInstances {
  public:
    // One shape of the look, placed relative to the model's root as its MeshRenderer was.
    struct Part {
        PrimitiveMesh mesh = PrimitiveMesh::Box;
        Matrix4 node{1.0f};  // the part's node relative to the model's root
        Vector3 offset{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f};
        Color albedo{0.8f, 0.8f, 0.8f, 1.0f};
        MaterialPtr material;
        bool castShadows = true;
        bool unlit = false;
    };
    // Where one copy of the model stands this frame, and where it stood the frame before (its
    // tracer runs between the two; `moved` is false in a copy's first frame).
    struct Placement {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 previous{0.0f};
        bool moved = false;
    };

    // Joins the current world's list of instanced models.
    ModelInstances();
    ~ModelInstances();
    ModelInstances(const ModelInstances&) = delete;
    ModelInstances& operator=(const ModelInstances&) = delete;

    // Takes the look of `prototype`'s tree: every enabled MeshRenderer under it, relative to it.
    void CopyLook(const GameObject& prototype);

    std::vector<Part> parts;
    std::vector<Placement> placements;  // drawn in any order; the owner keeps them
    // Kept by the engine's list of these; not for game code.
    mutable detail::ListSlot listSlot;

    // Every instanced model of the current world, in the order they were made.
    static const std::vector<ModelInstances*>& All();

  private:
    const World* world_ = nullptr;
};

}  // namespace engine
