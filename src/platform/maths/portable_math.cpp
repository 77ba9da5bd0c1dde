#include "platform/maths/portable_math.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/maths/float_bits.h"

// exp, pow (portable_pow.cpp) and hypot are evaluated in double precision and rounded to float
// once: the result is then within a hair of half an ulp, and the platform's own float functions
// (glibc's are table-driven) are matched for speed, which OpenLibm's float exp, pow and hypot are
// not (pow by nine times).
// atan2 goes through OpenLibm's double atan2 for the same reason of accuracy: its float version is
// out by up to 1.4 ulp. Every step is an IEEE 754 operation that rounds the same on every machine
// (no fused multiply-adds: the build says -ffp-contract=off).

extern "C" double outpost_libm_atan2(double, double);

namespace engine::maths {
namespace {

// 2^(i/32) for i in [0, 32), each less i << 47, so that adding k << 47 to the bits of entry
// k mod 32 gives 2^(k/32) for any k whose power is a normal double.
constexpr std::uint64_t kExp2Table[32] = {
    0x3ff0000000000000u, 0x3fefd9b0d3158574u, 0x3fefb5586cf9890fu, 0x3fef9301d0125b51u, 0x3fef72b83c7d517bu,
    0x3fef54873168b9aau, 0x3fef387a6e756238u, 0x3fef1e9df51fdee1u, 0x3fef06fe0a31b715u, 0x3feef1a7373aa9cbu,
    0x3feedea64c123422u, 0x3feece086061892du, 0x3feebfdad5362a27u, 0x3feeb42b569d4f82u, 0x3feeab07dd485429u,
    0x3feea47eb03a5585u, 0x3feea09e667f3bcdu, 0x3fee9f75e8ec5f74u, 0x3feea11473eb0187u, 0x3feea589994cce13u,
    0x3feeace5422aa0dbu, 0x3feeb737b0cdc5e5u, 0x3feec49182a3f090u, 0x3feed503b23e255du, 0x3feee89f995ad3adu,
    0x3feeff76f2fb5e47u, 0x3fef199bdd85529cu, 0x3fef3720dcef9069u, 0x3fef5818dcfba487u, 0x3fef7c97337b9b5fu,
    0x3fefa4afa2a490dau, 0x3fefd0765b6e4540u,
};
constexpr double kInvLn2Over32 = 0x1.71547652b82fep+5;  // 32 / ln 2
constexpr double kLn2Over32 = 0x1.62e42fefa39efp-6;     // ln 2 / 32
constexpr double kRoundShift = 0x1.8p52;                // adding it rounds a double below 2^51 to an integer

// e^x for |x| <= 200, to about 2e-12 relative: x = (k + r) ln2 / 32 with k an integer and
// |r| <= 1/2, e^x = 2^(k/32) e^u with u = r ln2 / 32, |u| < 0.011, where the Taylor series to u^4
// leaves less than 2e-12. The polynomial is summed in two halves at once, which is shorter for the
// processor than one chain.
double ExpNear(double x) {
    const double z = x * kInvLn2Over32;
    double kd = z + kRoundShift;
    const std::uint64_t ki = BitsOf(kd);
    kd -= kRoundShift;
    const double u = (z - kd) * kLn2Over32, u2 = u * u;
    const double p = (1.0 + u) + u2 * ((1.0 / 2 + u * (1.0 / 6)) + u2 * (1.0 / 24));
    const double scale = DoubleFromBits(kExp2Table[ki % 32] + (ki << 47));
    return scale * p;
}

}  // namespace

float Exp(float x) {
    if (x != x) return x + x;
    if (x > 200.0f) return std::numeric_limits<float>::infinity();
    if (x < -200.0f) return 0.0f;
    return static_cast<float>(ExpNear(x));
}

float Hypot(float x, float y) {
    if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<float>::infinity();
    // The squares of two floats are exact in double and their sum cannot overflow it.
    const double dx = x, dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

float Atan2(float y, float x) { return static_cast<float>(outpost_libm_atan2(y, x)); }

}  // namespace engine::maths
