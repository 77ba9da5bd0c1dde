#include "platform/physics/physics_world.h"
namespace engine {
PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DeliverTriggerStays() {}
}  // namespace engine
