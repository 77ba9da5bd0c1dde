#pragma once
// What the renderer draws for an object: one primitive shape with an albedo colour and a material.
// A model is a tree of objects, each with its own renderer.
#include <vector>

#include "platform/component.h"
#include "platform/list_slot.h"
#include "platform/math.h"
#include "platform/render_model/material.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad };

class MeshRenderer final : public Component {
  public:
    ~MeshRenderer() override;

    PrimitiveMesh mesh = PrimitiveMesh::Box;
    // Placement of the shape relative to the object (unit shapes: box 1 x 1 x 1, sphere diameter 1,
    // cylinder/capsule/cone 1 wide and 1 tall along y, plane/quad 1 x 1 in x and z).
    Vector3 offset{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
    Color albedo{0.8f, 0.8f, 0.8f, 1.0f};
    MaterialPtr material;  // may be shared; null draws the albedo alone
    bool enabled = true;
    bool castShadows = true;
    bool unlit = false;  // effects and markers glow at their colour

    Material& EnsureMaterial();  // makes a material of its own when there is none
    // Kept by the engine's list of these parts; not for game code.
    mutable detail::ListSlot listSlot;

  protected:
    void OnAttached() override;
    void OnDetaching() override;
};

// Every renderer of the current world, in creation order, for the renderer to walk.
class RenderRegistry {
  public:
    static const std::vector<MeshRenderer*>& renderers();
    // Slots the current world's list holds, the holes of freed renderers included (it is closed
    // up when read, and while renderers are made when most of it is holes).
    static std::size_t slotCount();
    static void Register(MeshRenderer* r);
    static void Unregister(MeshRenderer* r);
};

}  // namespace engine
