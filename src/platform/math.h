#pragma once
// Vectors, rotations and the few rotation helpers the game needs, on top of GLM.
// Conventions: y is up, +z is forward, rotations are unit quaternions, angles in degrees where a
// function says so.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};

inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// A colour with components in [0, 1].
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
};

// Rotation whose forward (+z) axis points along `forward` and whose up axis is as close to `up`
// as possible. A zero `forward` gives the identity.
Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);

// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quaternion Slerp(Quaternion a, Quaternion b, float t);

// Normalised linear interpolation along the shorter arc; t is clamped to [0, 1].
Quaternion Nlerp(Quaternion a, Quaternion b, float t);

// Rotation by Euler angles in degrees, applied z, then x, then y.
Quaternion Euler(Vector3 degrees);

// Unit vector of v, or zero when its length is not greater than 1e-5.
Vector3 NormalizedOrZero(Vector3 v);

// Inline: flights and fades clamp their progress thousands of times a frame (as std::clamp does).
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (1.0f < v ? 1.0f : v); }

}  // namespace engine
