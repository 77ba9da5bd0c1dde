/*
 * Answers overlap, push-out and ray questions for spheres, capsules and boxes in world space.
 * Spheres and capsules are both handled as a core segment with a radius, so their tests reduce to
 * closest points between segments or between a segment and a box; two boxes go through a
 * separating-axis test. Overlap and Penetration pick the routine by shape kind. When a core
 * reaches into a box there is no closest-point direction left, and Penetration falls back to
 * pushing along the box's axes. The functions keep no state between calls.
 */
#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// Serves as a squared length for segments that count as points, as a plain distance for touching
// cores, and as a relative factor in near-parallel tests.
constexpr float kEpsilon = 1e-6f;
// A contact whose push-out direction leans more steeply than this (as the length of its part in the
// ground plane) is a floor or a ceiling to a body that keeps its height, not a wall.
constexpr float kMinHorizontal = 0.2f;

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The dot products are coordinates only because the axes are unit length and at right angles;
// ToWorld relies on the same to undo this.
Vector3 ToLocal(const WorldShape& box, Vector3 p) {
    Vector3 d = p - box.center;
    return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

Vector3 ToWorld(const WorldShape& box, Vector3 local) {
    return box.center + box.axis[0] * local.x + box.axis[1] * local.y + box.axis[2] * local.z;
}

// Rounded shapes are read through p0, p1 and radius, so a sphere needs both ends set to its
// centre.
bool IsRounded(const WorldShape& s) { return s.kind != Kind::Box; }

// Keeps a push in the ground plane: the direction loses its vertical part and the distance grows
// so that the push still clears the overlap measured along the original direction.
bool Horizontalize(Vector3& normal, float& depth) {
    // With normal (0.6, 0.8, 0) and depth 0.3, len is 0.6, so the push becomes (1, 0, 0) by 0.5;
    // its part along the old normal is again 0.3. Below kMinHorizontal the division would make the
    // push enormous, so the contact is refused and the arguments stay as they were.
    Vector3 h(normal.x, 0.0f, normal.z);
    float len = glm::length(h);
    if (len < kMinHorizontal) return false;
    normal = h / len;
    depth /= len;
    return true;
}

// Separating-axis test of two boxes. With `mtv`, also the axis of least push that separates them
// (pointing from b towards a) and the push's length.
bool BoxBox(const WorldShape& a, const WorldShape& b, bool mtv, bool horizontalOnly, Vector3& normal, float& depth) {
    const Vector3 t = a.center - b.center;
    float best = INFINITY, leastOverlap = INFINITY;
    Vector3 bestAxis(0.0f), leastAxis(0.0f);
    bool anyAxis = false;
    auto test = [&](Vector3 axis) -> bool {
        float len2 = glm::dot(axis, axis);
        if (len2 < 1e-8f) return true;  // parallel edges: the face axes decide
        axis /= std::sqrt(len2);
        // Half the width of each box's shadow on the axis. The boxes are apart on it when the
        // distance between centres exceeds the two sums together.
        float ra = a.half.x * std::fabs(glm::dot(a.axis[0], axis)) + a.half.y * std::fabs(glm::dot(a.axis[1], axis)) +
                   a.half.z * std::fabs(glm::dot(a.axis[2], axis));
        float rb = b.half.x * std::fabs(glm::dot(b.axis[0], axis)) + b.half.y * std::fabs(glm::dot(b.axis[1], axis)) +
                   b.half.z * std::fabs(glm::dot(b.axis[2], axis));
        float dist = glm::dot(t, axis);
        float overlap = ra + rb - std::fabs(dist);
        if (overlap < 0.0f) return false;
        if (!mtv) return true;
        Vector3 dir = dist < 0.0f ? -axis : axis;
        // The true shallowest axis is recorded before any flattening, because the floor check at
        // the end needs it even when the axis is too steep to be a candidate push.
        if (overlap < leastOverlap) {
            leastOverlap = overlap;
            leastAxis = dir;
        }
        float cost = overlap;
        // Returns true, not false: the boxes still overlap on this axis, it just cannot supply a
        // horizontal push.
        if (horizontalOnly && !Horizontalize(dir, cost)) return true;
        if (cost < best) {
            best = cost;
            bestAxis = dir;
            anyAxis = true;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axis[i]) || !test(b.axis[i])) return false;
    // The face axes alone miss boxes that are separated only edge against edge, hence the nine
    // cross products.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(a.axis[i], b.axis[j]))) return false;
    if (!mtv) return true;
    // Touching is not penetrating; and a body whose shortest way out is vertical stands on a floor.
    if (!anyAxis || !(leastOverlap > 0.0f)) return false;
    // A box sunk 0.05 into a floor but 3 units from its side has a vertical least axis, so no
    // sideways push of 3 is reported.
    if (horizontalOnly && glm::length(Vector3(leastAxis.x, 0.0f, leastAxis.z)) < kMinHorizontal) return false;
    normal = bestAxis;
    depth = best;
    return true;
}

// The least push along the box's own axes that takes a rounded segment (already known to touch
// the box's inside with its core) out of the box. `sign` is +1 to move the segment, -1 to move the
// box instead.
bool PushAlongBoxAxes(const WorldShape& box, Vector3 s0, Vector3 s1, float radius, float sign, bool horizontalOnly,
                      Vector3& normal, float& depth) {
    Vector3 a = ToLocal(box, s0), b = ToLocal(box, s1);
    float best = INFINITY, least = INFINITY;
    Vector3 bestDir(0.0f), leastDir(0.0f);
    for (int i = 0; i < 3; ++i) {
        float lo = std::min(a[i], b[i]), hi = std::max(a[i], b[i]);
        float h = box.half[i];
        // Segment moving along +axis until it clears the far face, or along -axis.
        float plus = h - lo + radius;
        float minus = hi + radius + h;
        for (int side = 0; side < 2; ++side) {
            Vector3 dir = box.axis[i] * (side == 0 ? 1.0f : -1.0f) * sign;
            float cost = side == 0 ? plus : minus;
            if (cost < least) {
                least = cost;
                leastDir = dir;
            }
            if (horizontalOnly && !Horizontalize(dir, cost)) continue;
            if (cost < best) {
                best = cost;
                bestDir = dir;
            }
        }
    }
    if (!(best < INFINITY)) return false;
    if (horizontalOnly && glm::length(Vector3(leastDir.x, 0.0f, leastDir.z)) < kMinHorizontal) return false;
    normal = bestDir;
    depth = best;
    return true;
}

// Needs a unit d, which fixes the quadratic's leading factor at 1. From 5 units away, aimed at the
// centre of a sphere of radius 1: b = -5, cc = 24, disc = 1 and t = 5 - 1 = 4.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    Vector3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    // Outside the sphere and heading away from it; both roots would be negative.
    if (cc > 0.0f && b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    if (t < 0.0f) t = 0.0f;
    return true;
}

}  // namespace

Aabb BoundsOf(const WorldShape& s) {
    if (s.kind == Kind::Box) {
        Vector3 e(0.0f);
        // Sums how far each half axis reaches along the world axes. A box with half extents of 1
        // turned 45 degrees about y reaches about 1.414 in x and z.
        for (int i = 0; i < 3; ++i) e += glm::abs(s.axis[i]) * s.half[i];
        return {s.center - e, s.center + e};
    }
    Vector3 r(s.radius);
    return {glm::min(s.p0, s.p1) - r, glm::max(s.p0, s.p1) + r};
}

// Finds the best s on the first line for the unbounded second line, derives t from it, and
// recomputes s whenever t has to be clamped. Zero-length segments are treated as points, which is
// how spheres and single points pass through here.
float SegmentSegmentDistanceSq(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1, Vector3& onP, Vector3& onQ) {
    Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kEpsilon && e <= kEpsilon) {
        s = t = 0.0f;
    } else if (a <= kEpsilon) {
        t = Clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = Clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Near-parallel segments have no unique s, so 0 is taken and the clamping of t repairs
            // it. For (0,0,0)-(4,0,0) against (1,1,0)-(2,1,0), s = 0 gives t = -1; t becomes 0, s
            // becomes 4 / 16 = 0.25, and the distance is 1.
            s = denom > kEpsilon * a * e ? Clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
    Vector3 diff = onP - onQ;
    return glm::dot(diff, diff);
}

float PointBoxDistanceSq(Vector3 p, const WorldShape& box, Vector3& onBox) {
    Vector3 local = ToLocal(box, p);
    // A point inside the box is left unchanged by the clamp, so its distance is 0 and onBox is the
    // point itself.
    Vector3 clamped = glm::clamp(local, -box.half, box.half);
    onBox = ToWorld(box, clamped);
    Vector3 d = local - clamped;
    return glm::dot(d, d);
}

// The squared distance from the segment to the box is a convex function of the segment parameter,
// quadratic between the parameters where the segment crosses a face plane; minimising each piece
// exactly gives the true closest points.
float SegmentBoxDistanceSq(Vector3 p0, Vector3 p1, const WorldShape& box, Vector3& onSegment, Vector3& onBox) {
    const Vector3 a = ToLocal(box, p0);
    const Vector3 d = ToLocal(box, p1) - a;
    const Vector3 h = box.half;
    float ts[8];
    int n = 0;
    ts[n++] = 0.0f;
    ts[n++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to a pair of faces never crosses them, and dividing by d[i] would
        // blow up.
        if (std::fabs(d[i]) < 1e-12f) continue;
        for (float bound : {h[i], -h[i]}) {
            float t = (bound - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    // Sorting makes neighbouring values bound one piece each, within which the segment stays on
    // the same side of every face plane.
    for (int i = 1; i < n; ++i)  // at most 8 values
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
    float bestT = 0.0f, best = INFINITY;
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = ts[k], t1 = ts[k + 1];
        // The midpoint tells which faces the whole piece lies beyond; the ends sit on the planes
        // themselves and would be ambiguous.
        float mid = 0.5f * (t0 + t1);
        float qa = 0.0f, qb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float x = a[i] + mid * d[i];
            float e;
            if (x > h[i]) e = a[i] - h[i];
            else if (x < -h[i]) e = a[i] + h[i];
            else continue;
            qa += d[i] * d[i];
            qb += 2.0f * e * d[i];
        }
        // With qa = 0 the distance is constant over the piece, so its start will do. For half
        // extents of 1 and a local segment (-3,2,0)-(3,2,0), the first piece ends at 1/3 and has
        // qa = 36, qb = -24, so t = 1/3 and the squared distance is 1.
        float t = qa > 0.0f ? Clamp(-qb / (2.0f * qa), t0, t1) : t0;
        Vector3 local = a + d * t;
        Vector3 diff = local - glm::clamp(local, -h, h);
        float dist = glm::dot(diff, diff);
        if (dist < best) {
            best = dist;
            bestT = t;
        }
    }
    Vector3 local = a + d * bestT;
    onSegment = p0 + (p1 - p0) * bestT;
    onBox = ToWorld(box, glm::clamp(local, -h, h));
    return best;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    Vector3 pa, pb;
    if (IsRounded(a) && IsRounded(b)) {
        float r = a.radius + b.radius;
        return SegmentSegmentDistanceSq(a.p0, a.p1, b.p0, b.p1, pa, pb) <= r * r;
    }
    if (IsRounded(a)) return SegmentBoxDistanceSq(a.p0, a.p1, b, pa, pb) <= a.radius * a.radius;
    if (IsRounded(b)) return SegmentBoxDistanceSq(b.p0, b.p1, a, pa, pb) <= b.radius * b.radius;
    Vector3 n;
    float depth;
    return BoxBox(a, b, false, false, n, depth);
}

// Read normal and depth only after a true result: a contact refused as too steep has already
// written to them.
bool Penetration(const WorldShape& body, const WorldShape& wall, bool horizontalOnly, Vector3& normal, float& depth) {
    Vector3 onBody, onWall;
    if (IsRounded(body) && IsRounded(wall)) {
        float r = body.radius + wall.radius;
        float d2 = SegmentSegmentDistanceSq(body.p0, body.p1, wall.p0, wall.p1, onBody, onWall);
        // Touching counts for Overlap but not here, since a push of zero length would resolve
        // nothing.
        if (d2 >= r * r) return false;
        float d = std::sqrt(d2);
        if (d > kEpsilon) {
            normal = (onBody - onWall) / d;
        } else {
            // Cores cross: push away from the wall's middle in the ground plane.
            Vector3 away = 0.5f * (body.p0 + body.p1) - 0.5f * (wall.p0 + wall.p1);
            away.y = 0.0f;
            float len = glm::length(away);
            normal = len > kEpsilon ? away / len : kRight;
        }
        // Radii of 0.5 each with cores 0.7 apart give a push of 0.3.
        depth = r - d;
        return !horizontalOnly || Horizontalize(normal, depth);
    }
    if (IsRounded(body)) {
        float d2 = SegmentBoxDistanceSq(body.p0, body.p1, wall, onBody, onWall);
        if (d2 >= body.radius * body.radius) return false;
        float d = std::sqrt(d2);
        if (d <= kEpsilon)
            return PushAlongBoxAxes(wall, body.p0, body.p1, body.radius, 1.0f, horizontalOnly, normal, depth);
        normal = (onBody - onWall) / d;
        depth = body.radius - d;
        return !horizontalOnly || Horizontalize(normal, depth);
    }
    if (IsRounded(wall)) {
        // The segment belongs to the wall this time, so the two closest points come back in
        // swapped order; the normal still points from wall to body.
        float d2 = SegmentBoxDistanceSq(wall.p0, wall.p1, body, onWall, onBody);
        if (d2 >= wall.radius * wall.radius) return false;
        float d = std::sqrt(d2);
        if (d <= kEpsilon)
            return PushAlongBoxAxes(body, wall.p0, wall.p1, wall.radius, -1.0f, horizontalOnly, normal, depth);
        normal = (onBody - onWall) / d;
        depth = wall.radius - d;
        return !horizontalOnly || Horizontalize(normal, depth);
    }
    return BoxBox(body, wall, true, horizontalOnly, normal, depth) && depth > 0.0f;
}

bool RayCast(const WorldShape& s, Vector3 o, Vector3 dir, float maxDistance, float& distance) {
    if (s.kind == Kind::Box) {
        Vector3 lo = ToLocal(s, o);
        Vector3 ld(glm::dot(dir, s.axis[0]), glm::dot(dir, s.axis[1]), glm::dot(dir, s.axis[2]));
        // The comparison is strict: an origin exactly on a face is not inside and can hit at
        // distance 0.
        if (std::fabs(lo.x) < s.half.x && std::fabs(lo.y) < s.half.y && std::fabs(lo.z) < s.half.z) return false;
        // Narrows the stretch of ray lying between each pair of faces. From x = -3 along +x with
        // half extent 1, that pair gives 2 to 4, so the hit is at 2; a maxDistance of 1 empties
        // the stretch and the ray misses.
        float tmin = 0.0f, tmax = maxDistance;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(ld[i]) < 1e-12f) {
                if (lo[i] < -s.half[i] || lo[i] > s.half[i]) return false;
                continue;
            }
            float inv = 1.0f / ld[i];
            float t1 = (-s.half[i] - lo[i]) * inv, t2 = (s.half[i] - lo[i]) * inv;
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        distance = tmin;
        return true;
    }
    Vector3 onSeg, onRay;
    // Starting inside: no hit, so a caster standing in a volume is not blocked by it.
    SegmentSegmentDistanceSq(s.p0, s.p1, o, o, onSeg, onRay);
    Vector3 diff = o - onSeg;
    if (glm::dot(diff, diff) < s.radius * s.radius) return false;
    float best = INFINITY, t;
    if (RaySphere(o, dir, s.p0, s.radius, t)) best = std::min(best, t);
    if (RaySphere(o, dir, s.p1, s.radius, t)) best = std::min(best, t);
    Vector3 ba = s.p1 - s.p0;
    float baba = glm::dot(ba, ba);
    if (baba > kEpsilon) {
        // The side of the capsule, as a quadratic multiplied through by baba to avoid normalising
        // the core. For a core (0,0,0)-(0,2,0) of radius 0.5 and a ray from (-3,1,0) along +x: k2
        // = 4, k1 = -12, k0 = 35, hh = 4 and tc = (12 - 2) / 4 = 2.5.
        Vector3 oc = o - s.p0;
        float bard = glm::dot(ba, dir), baoc = glm::dot(ba, oc);
        float k2 = baba - bard * bard;
        float k1 = baba * glm::dot(oc, dir) - baoc * bard;
        float k0 = baba * glm::dot(oc, oc) - baoc * baoc - s.radius * s.radius * baba;
        // A ray parallel to the core can enter only through the end spheres, and k2 would be a
        // division by nearly zero.
        if (std::fabs(k2) > kEpsilon * baba) {
            float hh = k1 * k1 - k2 * k0;
            if (hh >= 0.0f) {
                float tc = (-k1 - std::sqrt(hh)) / k2;
                float y = baoc + tc * bard;
                // y is the place along the core scaled by baba; outside 0 to baba the hit lies on
                // the endless cylinder beyond the capsule's ends.
                if (tc >= 0.0f && y >= 0.0f && y <= baba) best = std::min(best, tc);
            }
        }
    }
    if (!(best <= maxDistance)) return false;
    distance = best;
    return true;
}

}  // namespace engine::physics
