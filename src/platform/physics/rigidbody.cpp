/*
 * Ties a body to the physics of its world and takes in forces and moves. Velocity changes land at
 * once, while continuous forces and moves wait in private fields for the next physics step.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_world.h"
#include "platform/world.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (physicsWorld_) physicsWorld_->Unregister(this);
}

void Rigidbody::OnAttached() { world().physics().Register(this); }

void Rigidbody::OnDetaching() {
    if (physicsWorld_) physicsWorld_->Unregister(this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    // A mass of zero or less counts as 1: force 10 adds 10, where mass 4 gives 2.5.
    const float invMass = mass > 0.0f ? 1.0f / mass : 1.0f;
    switch (mode) {
        case ForceMode::Force:
            accumulatedAcceleration_ += force * invMass;
            break;
        case ForceMode::Acceleration:
            accumulatedAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity += force * invMass;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

// A second call before the step replaces the first.
void Rigidbody::MovePosition(Vector3 position) { pendingMove_ = position; }

}  // namespace engine
