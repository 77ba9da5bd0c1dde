/*
 * Passes static physics calls on to the PhysicsWorld of the current World, looked up afresh on
 * each call, so changing the current world changes the colliders and settings they act on.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"
#include "platform/world.h"

namespace engine {
namespace {
// The static calls act on the current world; with none, queries find nothing.
PhysicsWorld* Current() { return World::HasCurrent() ? &World::Current().physics() : nullptr; }
}  // namespace

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int capacity, int layerMask) {
    PhysicsWorld* w = Current();
    return w ? w->OverlapSphere(center, radius, results, capacity, layerMask) : 0;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hit) {
    PhysicsWorld* w = Current();
    // Without a world, hit is left as it was, so callers must check the result before reading it.
    return w && w->Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = Current();
    // Without a world this reports the value a new PhysicsWorld starts with.
    return w ? w->queriesHitTriggers() : true;
}

void Physics::setQueriesHitTriggers(bool on) {
    // Without a world the setting is dropped, not remembered for a later one.
    if (PhysicsWorld* w = Current()) w->setQueriesHitTriggers(on);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = Current()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = Current();
    return w ? w->GetIgnoreLayerCollision(a, b) : false;
}

void Physics::ResetLayerMatrix() {
    if (PhysicsWorld* w = Current()) w->ResetLayerMatrix();
}

}  // namespace engine
