#pragma once
// Colliders: box, sphere and capsule; solid or trigger; switchable. The layer is the object's.
#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
public:
    ~Collider() override;
    virtual ColliderShape shape() const = 0;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool t) { isTrigger_ = t; }
    // Counts in the collision world: enabled and its object active in the scene.
    bool isLive() const;
    int layer() const;

    // The rigid body on this object or an ancestor, if any.
    Rigidbody* attachedRigidbody() const;

    // World-space axis-aligned bounds.
    void WorldBounds(Vector3& min, Vector3& max) const;

protected:
    void OnAttached() override;
    void OnDetaching() override;

private:
    bool enabled_ = true;
    bool isTrigger_ = false;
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
    float radius = 0.5f;  // [world units, > 0]
    float height = 2.0f;  // [world units, >= 2 * radius] end to end, along `direction`
    int direction = 1;    // local axis: 0 x, 1 y, 2 z
};

}  // namespace engine
