#pragma once
// World-space shapes of colliders and the exact geometric tests the physics layer is built on:
// overlap, penetration (for pushing bodies out of walls) and ray casts. Engine-internal.
#include "platform/math.h"

namespace engine::physics {

enum class Kind : unsigned char { Sphere, Capsule, Box };

// One collider placed in the world. Sphere: `center`, `radius`. Capsule: the core segment
// `p0`-`p1` and `radius`. Box: `center`, unit `axis[3]` (the object's rotated local axes) and
// `half` extents along them.
struct WorldShape {
    Kind kind = Kind::Sphere;
    Vector3 center{0.0f};
    Vector3 p0{0.0f}, p1{0.0f};
    float radius = 0.0f;
    Vector3 axis[3] = {kRight, kUp, kForward};
    Vector3 half{0.0f};

    void Translate(Vector3 d) {
        center += d;
        p0 += d;
        p1 += d;
    }
};

struct Aabb {
    Vector3 min{0.0f}, max{0.0f};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
};

Aabb BoundsOf(const WorldShape& s);

// True when the shapes touch or overlap (closed shapes: touching counts).
bool Overlap(const WorldShape& a, const WorldShape& b);

// When `body` overlaps the solid `wall`: the direction to move `body` along (unit, pointing out of
// the wall) and how far, and true. With `horizontalOnly` the push is kept in the ground plane, as
// for bodies whose height is frozen; contacts that only a vertical push would resolve (standing on
// a floor) are then ignored.
bool Penetration(const WorldShape& body, const WorldShape& wall, bool horizontalOnly, Vector3& normal, float& depth);

// Distance along the unit direction `dir` from `origin` to the shape's surface, when the ray meets
// it within [0, maxDistance]. A ray that starts inside the shape does not hit it.
bool RayCast(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, float& distance);

// Closest points, exposed for tests of the narrow phase.
float SegmentSegmentDistanceSq(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1, Vector3& onP, Vector3& onQ);
float PointBoxDistanceSq(Vector3 p, const WorldShape& box, Vector3& onBox);
float SegmentBoxDistanceSq(Vector3 p0, Vector3 p1, const WorldShape& box, Vector3& onSegment, Vector3& onBox);

}  // namespace engine::physics
