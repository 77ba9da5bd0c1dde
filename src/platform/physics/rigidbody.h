#pragma once
// A rigid body: velocity, drag, velocity-change forces and physics moves, sliding against solid
// colliders. No gravity or rotation dynamics: the game's bodies walk on flat ground.
#include <optional>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    Vector3 velocity{0.0f};  // [world units / second]
    float mass = 1.0f;       // [> 0]
    float drag = 0.0f;       // [1 / second] linear damping each physics step
    bool isKinematic = false;
    bool freezeY = true;     // keeps the body on its height (no vertical motion)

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
    Vector3 accumulatedDelta_{0.0f};  // velocity change to apply at the next step
};

}  // namespace engine
