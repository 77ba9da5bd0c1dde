/*
 * Keeps a collider known to its scene's physics world and turns its shape fields into world-space
 * geometry. Attaching registers it, while detaching and destruction both unregister it. In
 * between, changes to the enabled flag, trigger flag or active state are passed on through
 * physicsWorld_, which is tested first because it may be null. BuildWorldShape gets its dimensions
 * from params() and combines them with the transform.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shapes.h"
#include "platform/world.h"

namespace engine {

Collider::~Collider() {
    if (physicsWorld_) physicsWorld_->Unregister(this);
}

void Collider::OnAttached() { world().physics().Register(this); }

void Collider::OnDetaching() {
    if (physicsWorld_) physicsWorld_->Unregister(this);
}

void Collider::OnHierarchyActiveChanged(bool) {
    if (physicsWorld_) physicsWorld_->OnColliderStateChanged(this);
}

void Collider::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (physicsWorld_) physicsWorld_->OnColliderStateChanged(this);
}

void Collider::setIsTrigger(bool t) {
    if (isTrigger_ == t) return;
    isTrigger_ = t;
    if (physicsWorld_) physicsWorld_->OnColliderStateChanged(this);
}

bool Collider::isLive() const { return enabled_ && gameObject().activeInHierarchy(); }

int Collider::layer() const { return gameObject().layer(); }

Rigidbody* Collider::attachedRigidbody() const {
    // The climb starts at the collider's own object, so the nearest body wins over one higher up.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* body = t->gameObject().GetComponent<Rigidbody>()) return body;
    return nullptr;
}

Collider::Params Collider::params() const {
    Params p;
    // The casts are unchecked: shape() must match the concrete class. Fields a shape lacks keep
    // their Params defaults.
    switch (shape()) {
        case ColliderShape::Box: {
            auto& c = static_cast<const BoxCollider&>(*this);
            p.center = c.center;
            p.size = c.size;
            break;
        }
        case ColliderShape::Sphere: {
            auto& c = static_cast<const SphereCollider&>(*this);
            p.center = c.center;
            p.radius = c.radius;
            break;
        }
        case ColliderShape::Capsule: {
            auto& c = static_cast<const CapsuleCollider&>(*this);
            p.center = c.center;
            p.radius = c.radius;
            p.height = c.height;
            p.direction = c.direction;
            break;
        }
    }
    return p;
}

void Collider::BuildWorldShape(physics::WorldShape& out) const {
    const Transform& t = transform();
    Vector3 position, scale;
    Quaternion rotation;
    // Without a parent, local values are already world values.
    if (!t.parent()) {
        position = t.localPosition();
        rotation = t.localRotation();
        scale = t.localScale();
    } else {
        position = t.position();
        rotation = t.rotation();
        scale = t.lossyScale();
    }
    const Vector3 absScale = glm::abs(scale);
    const Params p = params();
    // The signed scale mirrors the offset, while sizes below use absScale: scale x -2 turns center
    // x 1 into -2, yet a box of width 3 still gets half extent 3.
    const Vector3 center = position + rotation * (scale * p.center);
    out.center = center;
    switch (shape()) {
        case ColliderShape::Box:
            out.kind = physics::Kind::Box;
            out.axis[0] = rotation * kRight;
            out.axis[1] = rotation * kUp;
            out.axis[2] = rotation * kForward;
            out.half = absScale * glm::abs(p.size) * 0.5f;
            out.radius = 0.0f;
            out.p0 = out.p1 = center;
            break;
        case ColliderShape::Sphere:
            out.kind = physics::Kind::Sphere;
            // The largest axis keeps it a sphere under uneven scale: radius 0.5 at scale (1, 3, 2)
            // gives 1.5.
            out.radius = std::fabs(p.radius) * std::max({absScale.x, absScale.y, absScale.z});
            out.p0 = out.p1 = center;
            break;
        case ColliderShape::Capsule: {
            out.kind = physics::Kind::Capsule;
            const int axis = std::clamp(p.direction, 0, 2);
            // The two axes across the capsule; direction 1 gives 2 and 0.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            out.radius = std::fabs(p.radius) * std::max(absScale[u], absScale[v]);
            // Height includes both caps: at unit scale, height 2 and radius 0.5 leave 0.5 either
            // side of the center. A height below the diameter gives 0, so p0 and p1 coincide.
            const float halfCore = std::max(0.0f, std::fabs(p.height) * absScale[axis] * 0.5f - out.radius);
            Vector3 localAxis(0.0f);
            localAxis[axis] = 1.0f;
            const Vector3 along = rotation * localAxis * halfCore;
            out.p0 = center - along;
            out.p1 = center + along;
            break;
        }
    }
}

}  // namespace engine
