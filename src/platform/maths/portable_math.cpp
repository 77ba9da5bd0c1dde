#include "platform/maths/portable_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// exp, pow and hypot are evaluated in double precision and rounded to float once: the result is
// then within a hair of half an ulp, and the platform's own float functions (glibc's are table-driven)
// are matched for speed, which OpenLibm's float exp, pow and hypot are not (pow by nine times).
// atan2 goes through OpenLibm's double atan2 for the same reason of accuracy: its float version is
// out by up to 1.4 ulp. Every step is an IEEE 754 operation that rounds the same on every machine
// (no fused multiply-adds: the build says -ffp-contract=off).

extern "C" double outpost_libm_atan2(double, double);

namespace engine::maths {
namespace {

std::uint64_t Bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

double FromBits(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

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
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kRoundShift = 0x1.8p52;  // adding it rounds a double below 2^51 to an integer

// e^x for |x| <= 200, to about 2e-12 relative: x = (k + r) ln2 / 32 with k an integer and
// |r| <= 1/2, e^x = 2^(k/32) e^u with u = r ln2 / 32, |u| < 0.011, where the Taylor series to u^4
// leaves less than 2e-12. The polynomial is summed in two halves at once, which is shorter for the
// processor than one chain.
double ExpNear(double x) {
    const double z = x * kInvLn2Over32;
    double kd = z + kRoundShift;
    const std::uint64_t ki = Bits(kd);
    kd -= kRoundShift;
    const double u = (z - kd) * kLn2Over32, u2 = u * u;
    const double p = (1.0 + u) + u2 * ((1.0 / 2 + u * (1.0 / 6)) + u2 * (1.0 / 24));
    const double scale = FromBits(kExp2Table[ki % 32] + (ki << 47));
    return scale * p;
}

// log2 x for a positive finite float, to about 5e-12 relative where x is near 1 and 1e-13 absolute
// elsewhere: x = z 2^k with z in [0.699, 1.398), one of 64 subintervals of it holding z, with c its
// middle, so that log2 x = k + log2 c + log2(1 + r) for r = z / c - 1, |r| < 1/128, whose Taylor
// series to r^5 leaves less than 5e-12 of r. The subinterval holding 1 has c = 1, so that no sum
// cancels near x = 1. Working in powers of two spares pow the multiplications by ln 2 both ways.
struct LogEntry {
    double invc, log2c;  // 1 / c rounded, and -log2 of that rounded value
};
constexpr LogEntry kLogTable[64] = {
    {0x1.6c16c16c16c17p+0, -0x1.042bd4b9a7c99p-1},
    {0x1.6816816816817p+0, -0x1.f804ae8d0cd04p-2},
    {0x1.642c8590b2164p+0, -0x1.e7df5fe538ab3p-2},
    {0x1.6058160581606p+0, -0x1.d7e6c0abc357bp-2},
    {0x1.5c9882b931057p+0, -0x1.c819dc2d45fe4p-2},
    {0x1.58ed2308158edp+0, -0x1.b877c57b1b06fp-2},
    {0x1.5555555555555p+0, -0x1.a8ff971810a5dp-2},
    {0x1.51d07eae2f815p+0, -0x1.99b072a96c6b2p-2},
    {0x1.4e5e0a72f0539p+0, -0x1.8a8980abfbd30p-2},
    {0x1.4afd6a052bf5bp+0, -0x1.7b89f02cf2aafp-2},
    {0x1.47ae147ae147bp+0, -0x1.6cb0f6865c8ebp-2},
    {0x1.446f86562d9fbp+0, -0x1.5dfdcf1eeae0fp-2},
    {0x1.4141414141414p+0, -0x1.4f6fbb2cec598p-2},
    {0x1.3e22cbce4a902p+0, -0x1.4106017c3eca0p-2},
    {0x1.3b13b13b13b14p+0, -0x1.32bfee370ee6ap-2},
    {0x1.3813813813814p+0, -0x1.249cd2b13cd6fp-2},
    {0x1.3521cfb2b78c1p+0, -0x1.169c05363f157p-2},
    {0x1.323e34a2b10bfp+0, -0x1.08bce0d95fa36p-2},
    {0x1.2f684bda12f68p+0, -0x1.f5fd8a9063e32p-3},
    {0x1.2c9fb4d812ca0p+0, -0x1.dac22d3e441d6p-3},
    {0x1.29e4129e4129ep+0, -0x1.bfc67a7fff4cap-3},
    {0x1.27350b8812735p+0, -0x1.a5094b54d2828p-3},
    {0x1.2492492492492p+0, -0x1.8a8980abfbd30p-3},
    {0x1.21fb78121fb78p+0, -0x1.7046031c79f84p-3},
    {0x1.1f7047dc11f70p+0, -0x1.563dc29ffacafp-3},
    {0x1.1cf06ada2811dp+0, -0x1.3c6fb650cde51p-3},
    {0x1.1a7b9611a7b96p+0, -0x1.22dadc2ab3496p-3},
    {0x1.1811811811812p+0, -0x1.097e38ce6064ep-3},
    {0x1.15b1e5f75270dp+0, -0x1.e0b1ae8f2fd56p-4},
    {0x1.135c81135c811p+0, -0x1.aed391ab6674ap-4},
    {0x1.1111111111111p+0, -0x1.7d60496cfbb4bp-4},
    {0x1.0ecf56be69c90p+0, -0x1.4c560fe68af8bp-4},
    {0x1.0c9714fbcda3bp+0, -0x1.1bb32a60054a2p-4},
    {0x1.0a6810a6810a7p+0, -0x1.d6ebd1f1fec14p-5},
    {0x1.0842108421084p+0, -0x1.77394c9d958d0p-5},
    {0x1.0624dd2f1a9fcp+0, -0x1.184b8e4c56afcp-5},
    {0x1.0410410410410p+0, -0x1.743ee861f353fp-6},
    {0x1.0204081020408p+0, -0x1.72c7ba20f731cp-7},
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.f81f81f81f820p-1, 0x1.6e79685c2d212p-6},
    {0x1.f07c1f07c1f08p-1, 0x1.6bad3758efd81p-5},
    {0x1.e9131abf0b767p-1, 0x1.0eb389fa29f9dp-4},
    {0x1.e1e1e1e1e1e1ep-1, 0x1.663f6fac91318p-4},
    {0x1.dae6076b981dbp-1, 0x1.bc84240adabb9p-4},
    {0x1.d41d41d41d41dp-1, 0x1.08c588cda79e5p-3},
    {0x1.cd85689039b0bp-1, 0x1.32ae9e278ae19p-3},
    {0x1.c71c71c71c71cp-1, 0x1.5c01a39fbd68bp-3},
    {0x1.c0e070381c0e0p-1, 0x1.84c2bd02f03b6p-3},
    {0x1.bacf914c1bad0p-1, 0x1.acf5e2db4ec91p-3},
    {0x1.b4e81b4e81b4fp-1, 0x1.d49ee4c32596cp-3},
    {0x1.af286bca1af28p-1, 0x1.fbc16b902680dp-3},
    {0x1.a98ef606a63bep-1, 0x1.11307dad30b74p-2},
    {0x1.a41a41a41a41ap-1, 0x1.24407ab0e073ap-2},
    {0x1.9ec8e951033d9p-1, 0x1.37124cea4cdedp-2},
    {0x1.999999999999ap-1, 0x1.49a784bcd1b8ap-2},
    {0x1.948b0fcd6e9e0p-1, 0x1.5c01a39fbd689p-2},
    {0x1.8f9c18f9c18fap-1, 0x1.6e221cd9d0cddp-2},
    {0x1.8acb90f6bf3aap-1, 0x1.800a563161c53p-2},
    {0x1.8618618618618p-1, 0x1.91bba891f170ap-2},
    {0x1.8181818181818p-1, 0x1.a33760a7f6051p-2},
    {0x1.7d05f417d05f4p-1, 0x1.b47ebf73882a1p-2},
    {0x1.78a4c8178a4c8p-1, 0x1.c592fad295b57p-2},
    {0x1.745d1745d1746p-1, 0x1.d6753e032ea0ep-2},
    {0x1.702e05c0b8170p-1, 0x1.e726aa1e754d3p-2},
};
constexpr std::uint32_t kLogOffset = 0x3f330000u;  // the bits of 0.69921875, where subinterval 0 starts
// log2(1 + r) = r (A1 + A2 r + ... + A5 r^4) with An = (-1)^(n+1) / (n ln 2).
constexpr double kLog2A1 = 0x1.71547652b82fep+0, kLog2A2 = -0x1.71547652b82fep-1, kLog2A3 = 0x1.ec709dc3a03fdp-2,
                 kLog2A4 = -0x1.71547652b82fep-2, kLog2A5 = 0x1.2776c50ef9bfep-2;
// 2^(s/32) = 1 + C1 s + ... + C4 s^4 for |s| <= 1/2, Cn = (ln 2 / 32)^n / n!.
constexpr double kExp2C1 = 0x1.62e42fefa39efp-6, kExp2C2 = 0x1.ebfbdff82c58fp-13, kExp2C3 = 0x1.c6b08d704a0c0p-20,
                 kExp2C4 = 0x1.3b2ab6fba4e77p-27;

double Log2Positive(float x) {
    std::uint32_t ix;
    std::memcpy(&ix, &x, sizeof ix);
    if (ix < 0x00800000u) {
        // A subnormal x: scaled up exactly, its exponent taken back in the bits.
        const float scaled = x * 0x1p23f;
        std::memcpy(&ix, &scaled, sizeof ix);
        ix -= 23u << 23;
    }
    const std::uint32_t tmp = ix - kLogOffset;
    const LogEntry& e = kLogTable[(tmp >> 17) % 64];
    const int k = static_cast<std::int32_t>(tmp) >> 23;
    const std::uint32_t iz = ix - (tmp & 0xff800000u);
    float z;
    std::memcpy(&z, &iz, sizeof z);
    const double r = static_cast<double>(z) * e.invc - 1.0, r2 = r * r;
    const double log2p = r * ((kLog2A1 + r * kLog2A2) + r2 * ((kLog2A3 + r * kLog2A4) + r2 * kLog2A5));
    return (static_cast<double>(k) + e.log2c) + log2p;
}

// 2^(z/32) for |z| <= 2^40: z = k + s with k an integer and |s| <= 1/2, 2^(k/32) from the table,
// 2^(s/32) from four Taylor terms (less than 2e-12 left).
double Exp2Over32(double z) {
    double kd = z + kRoundShift;
    const std::uint64_t ki = Bits(kd);
    kd -= kRoundShift;
    const double s = z - kd, s2 = s * s;
    const double p = (1.0 + s * kExp2C1) + s2 * ((kExp2C2 + s * kExp2C3) + s2 * kExp2C4);
    return FromBits(kExp2Table[ki % 32] + (ki << 47)) * p;
}

}  // namespace

float Exp(float x) {
    if (x != x) return x + x;
    if (x > 200.0f) return std::numeric_limits<float>::infinity();
    if (x < -200.0f) return 0.0f;
    return static_cast<float>(ExpNear(x));
}

float Pow(float x, float y) {
    // A positive finite base with a finite exponent, the game's every case, is 2^(y log2 x); zeros,
    // negative bases, infinities and NaNs take OpenLibm's path, which knows every rule of IEEE 754.
    if (x > 0.0f && x < std::numeric_limits<float>::infinity() && std::isfinite(y)) {
        const double t = static_cast<double>(y) * Log2Positive(x);  // the power of two of the result
        if (t > 130.0) return std::numeric_limits<float>::infinity();
        if (t < -160.0) return 0.0f;
        return static_cast<float>(Exp2Over32(t * 32.0));
    }
    return outpost_libm_powf(x, y);
}

float Hypot(float x, float y) {
    if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<float>::infinity();
    // The squares of two floats are exact in double and their sum cannot overflow it.
    const double dx = x, dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

float Atan2(float y, float x) { return static_cast<float>(outpost_libm_atan2(y, x)); }

}  // namespace engine::maths
