#pragma once
// A rigid body: velocity, drag, velocity-change forces and physics moves, sliding against solid
// colliders. No gravity or rotation dynamics: the game's bodies walk on flat ground.
//
// Each physics step, in the order the bodies were created: a pending MovePosition puts the body
// there (that replaces the step's travel); otherwise continuous forces and drag update the
// velocity and the body travels velocity * dt. Then the body's own solid colliders are pushed out
// of the solid colliders without a body that their layers collide with, and the velocity loses its
// part into each surface it was pushed from, so the body slides along walls. Kinematic bodies move
// only by MovePosition and are not pushed. Bodies on inactive objects do not move.
#include <cstdint>
#include <optional>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,           // continuous, over the next step: velocity += force / mass * dt
    Impulse,         // at once: velocity += force / mass
    VelocityChange,  // at once: velocity += force, whatever the mass
    Acceleration,    // continuous, over the next step: velocity += force * dt
};

class Rigidbody final : public Component {
  public:
    ~Rigidbody() override;

    Vector3 velocity{0.0f};  // [world units / second]
    float mass = 1.0f;       // [> 0]
    float drag = 0.0f;       // [1 / second, >= 0] velocity *= 1 / (1 + drag * dt) each physics step
    bool isKinematic = false;
    bool freezeY = true;  // keeps the body on its height (no vertical motion)

    // Impulse and VelocityChange act at once, so a velocity read right after sees them (a speed
    // limit applied after the force holds). Kinematic bodies ignore forces.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Moves the body to `position` at the next physics step (through the physics engine).
    void MovePosition(Vector3 position);
    std::optional<Vector3> pendingMove() const { return pendingMove_; }

  protected:
    void OnAttached() override;
    void OnDetaching() override;

  private:
    friend class PhysicsWorld;
    std::optional<Vector3> pendingMove_;
    Vector3 accumulatedAcceleration_{0.0f};  // continuous forces for the next step [units / s^2]
    PhysicsWorld* physicsWorld_ = nullptr;   // where this body is registered
    std::uint32_t slot_ = 0;                 // its place there
};

}  // namespace engine
