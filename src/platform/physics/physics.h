#pragma once
// Queries against the current world's colliders and the physics settings.
#include "platform/math.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    float distance = 0.0f;
};

class Physics {
  public:
    // Colliders overlapping the sphere, on layers in `layerMask` (bit n = layer n), written into
    // `results` (at most `capacity`); returns how many were written. Order: deterministic (the
    // order in which the colliders were created). Trigger colliders count only while
    // queriesHitTriggers is on. No allocation.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int capacity,
                                     int layerMask = ~0);
    // The nearest collider on `layerMask` hit by the ray within `maxDistance` [world units, may be
    // infinite]; `direction` need not be unit length, a zero one hits nothing. A ray that starts
    // inside a collider does not hit that one. Of equally near hits, the earlier-created collider.
    // Queries see every move made so far, also earlier in the same frame.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask = ~0,
                        RaycastHit* hit = nullptr);

    // Settings of the current world.
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool on);  // default on

    // Layer matrix: whether colliders on layers a and b [0, 31] see each other (contacts and
    // triggers). Symmetric. Layers outside [0, 31] see nothing.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static void ResetLayerMatrix();  // every pair collides
};

}  // namespace engine
