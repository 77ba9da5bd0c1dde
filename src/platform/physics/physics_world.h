#pragma once
// The collision world of one scene. (Stub: filled in by the physics layer.)
namespace engine {
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    // One physics step of `dt` seconds: bodies move and collide, trigger contacts are collected.
    void Step(float dt);
    // Calls OnTriggerStay for every contact collected by the last Step, in a deterministic order.
    void DeliverTriggerStays();
};
}  // namespace engine
