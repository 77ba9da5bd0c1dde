#pragma once
// The floating-point functions whose results reach the game's state, compiled from the same source
// with the same flags (no fused multiply-adds, no fast-math) into the desktop, the browser and the
// sanitized builds, so a seed plays to the same bits on each; the platform's C libraries round a
// few of these differently. sin, cos, tan, asin, acos, atan, log and fmod are OpenLibm's (FreeBSD
// msun) single-precision functions; exp, pow, hypot and atan2 are evaluated in double precision
// (portable_math.cpp says why; pow has portable_pow.cpp and its tables).
// Rendering and sound, whose results never come back into the state, may keep std::sin and kin.
// Every function is within 1 ulp of the exact result (tests/platform/portable_math_test.cpp).
#include <cstdint>

extern "C" {
float outpost_libm_sinf(float);
float outpost_libm_cosf(float);
float outpost_libm_tanf(float);
float outpost_libm_asinf(float);
float outpost_libm_acosf(float);
float outpost_libm_atanf(float);
float outpost_libm_logf(float);
float outpost_libm_powf(float, float);
float outpost_libm_fmodf(float, float);
}

namespace engine::maths {

inline float Sin(float x) { return outpost_libm_sinf(x); }
inline float Cos(float x) { return outpost_libm_cosf(x); }
inline float Tan(float x) { return outpost_libm_tanf(x); }
inline float Asin(float x) { return outpost_libm_asinf(x); }
inline float Acos(float x) { return outpost_libm_acosf(x); }
inline float Atan(float x) { return outpost_libm_atanf(x); }
float Atan2(float y, float x);
float Exp(float x);
inline float Log(float x) { return outpost_libm_logf(x); }
float Pow(float x, float y);
// The 1024 entries of Pow's exp table as the program made them at start-up (for its test).
const std::uint64_t* PowExpTable();
float Hypot(float x, float y);
inline float Fmod(float x, float y) { return outpost_libm_fmodf(x, y); }

}  // namespace engine::maths
