#pragma once
// Colliders: box, sphere and capsule; solid or trigger; switchable. The layer is the object's.
// Shapes follow the object's world position and rotation and are scaled by its lossy scale. Edits
// of a shape's fields (size, radius, ...) after it was added take effect at the next physics step.
#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace physics {
struct WorldShape;
}

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
public:
    ~Collider() override;
    virtual ColliderShape shape() const = 0;

    bool enabled() const { return enabled_; }
    // A switched-off collider is no longer found by queries and triggers, from the moment it is
    // switched off (also in the middle of a trigger delivery).
    void setEnabled(bool e);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool t);
    // Counts in the collision world: enabled and its object active in the scene.
    bool isLive() const;
    int layer() const;

    // The rigid body on this object or an ancestor, if any.
    Rigidbody* attachedRigidbody() const;

    // The shape placed in the world now (engine-internal: the physics world caches it).
    void BuildWorldShape(physics::WorldShape& out) const;

    // The shape's own parameters, so the physics world can notice edits of the public fields.
    struct Params {
        Vector3 center{0.0f};
        Vector3 size{0.0f};
        float radius = 0.0f;
        float height = 0.0f;
        int direction = 0;
        bool operator==(const Params&) const = default;
    };
    Params params() const;

protected:
    void OnAttached() override;
    void OnDetaching() override;
    void OnHierarchyActiveChanged(bool active) override;

private:
    friend class PhysicsWorld;
    bool enabled_ = true;
    bool isTrigger_ = false;
    PhysicsWorld* physicsWorld_ = nullptr;  // where this collider is registered
    std::uint32_t proxy_ = 0;               // its slot there
};

class BoxCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Box; }
    Vector3 center{0.0f};  // [world units, in the object's local space]
    Vector3 size{1.0f};    // [world units, > 0, local space; scaled by the object's scale]
};

class SphereCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    Vector3 center{0.0f};
    float radius = 0.5f;  // [world units, > 0; scaled by the largest axis of the object's scale]
};

class CapsuleCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    Vector3 center{0.0f};
    float radius = 0.5f;  // [world units, > 0; scaled by the larger of the two cross axes' scale]
    float height = 2.0f;  // [world units, >= 2 * radius] end to end, along `direction`
    int direction = 1;    // local axis: 0 x, 1 y, 2 z
};

}  // namespace engine
