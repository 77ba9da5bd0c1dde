#include "platform/math.h"

#include <algorithm>
#include <cmath>

#include "platform/maths/portable_math.h"

namespace engine {

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    float len = glm::length(forward);
    if (len <= 1e-5f) return Identity();
    Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    // The substitute is kRight unless f lies near the x axis, where that product would vanish too:
    // f = (0, 1, 0) gives r = (0, 0, 1).
    if (glm::length(r) <= 1e-6f) {
        // Looking straight up or down: any right axis perpendicular to forward will do.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    // The columns are where x, y and z end up, so +z maps to f.
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

namespace {
// GLM's rotation helpers call the platform's sin, cos and acos; these are the same steps through
// the portable maths.
Quaternion AngleAxis(float radians, Vector3 axis) {
    const float s = maths::Sin(radians * 0.5f);
    return Quaternion(maths::Cos(radians * 0.5f), axis.x * s, axis.y * s, axis.z * s);
}
}  // namespace

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    Quaternion q;
    if (cosTheta > 1.0f - glm::epsilon<float>()) {
        // Nearly the same rotation: sin(angle) would vanish, so interpolate linearly.
        q = Quaternion(a.w * (1.0f - t) + b.w * t, a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t,
                       a.z * (1.0f - t) + b.z * t);
    } else {
        const float angle = maths::Acos(cosTheta);
        q = (maths::Sin((1.0f - t) * angle) * a + maths::Sin(t * angle) * b) / maths::Sin(angle);
    }
    return glm::normalize(q);
}

Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    Quaternion q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    float len = glm::length(q);
    return len > 0.0f ? q / len : Identity();
}

Quaternion Euler(Vector3 degrees) {
    Vector3 r = glm::radians(degrees);
    Quaternion qx = AngleAxis(r.x, kRight);
    Quaternion qy = AngleAxis(r.y, kUp);
    Quaternion qz = AngleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vector3 NormalizedOrZero(Vector3 v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0.0f);
}

}  // namespace engine
