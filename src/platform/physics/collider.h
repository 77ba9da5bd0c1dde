#pragma once
// Colliders: box, sphere and capsule; solid or trigger; switchable. The layer is the object's.
// Shapes follow the object's world position and rotation and are scaled by its lossy scale. Edits
// of a shape's fields (size, radius, ...) after it was added take effect at the next physics step.
#include <cstdint>
#include <cstring>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace physics {
struct WorldShape;
}

enum class ColliderShape { Box, Sphere, Capsule };

// Counts every change of any collider's shape field, so the physics world compares shapes with
// its cache only after something was edited rather than at every step.
struct ShapeEdits {
    static inline std::uint64_t count = 0;
};

// A shape's public field (size, radius, ...): reads as its value; a write that changes it counts.
template <class T>
class ShapeField {
  public:
    ShapeField(const T& value = T{}) : value_(value) {}
    ShapeField(const ShapeField&) = default;
    ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
    ShapeField& operator=(const T& value) {
        if (std::memcmp(&value, &value_, sizeof(T)) != 0) {
            value_ = value;
            ++ShapeEdits::count;
        }
        return *this;
    }
    operator const T&() const { return value_; }
    const T& value() const { return value_; }

  private:
    T value_;
};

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
    Collider* nextOnNode_ = nullptr;        // the next collider on the same scene node, there
};

class BoxCollider final : public Collider {
  public:
    ColliderShape shape() const override { return ColliderShape::Box; }
    ShapeField<Vector3> center{Vector3(0.0f)};  // [world units, in the object's local space]
    ShapeField<Vector3> size{Vector3(1.0f)};    // [world units, > 0, local space; scaled by the object's scale]
};

class SphereCollider final : public Collider {
  public:
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    ShapeField<Vector3> center{Vector3(0.0f)};
    ShapeField<float> radius{0.5f};  // [world units, > 0; scaled by the largest axis of the object's scale]
};

class CapsuleCollider final : public Collider {
  public:
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    ShapeField<Vector3> center{Vector3(0.0f)};
    ShapeField<float> radius{0.5f};  // [world units, > 0; scaled by the larger of the two cross axes' scale]
    ShapeField<float> height{2.0f};  // [world units, >= 2 * radius] end to end, along `direction`
    ShapeField<int> direction{1};    // local axis: 0 x, 1 y, 2 z
};

}  // namespace engine
