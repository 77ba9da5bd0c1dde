#include "platform/maths/portable_math.h"

#include <cstdint>
#include <iterator>
#include <limits>

#include "platform/maths/float_bits.h"
#include "platform/maths/pow_tables.h"

// pow(x, y) = 2^(y log2 x) in double precision, rounded to float once. Both halves are read from
// tables (pow_tables.h, made by make_pow_tables.py; the exp table made from its step at start-up),
// so that the polynomials stay short enough to keep up with the platform's pow, which uses fused
// multiply-adds where the processor has them and this code may not (every build says
// -ffp-contract=off, so that each rounds the same).
// Everything is counted in 1/1024ths of a power of two, the step of the exp table.
//
// The double result is within 2^-37.5 of the exact one, relative, wherever it can round to a
// nonzero finite float (the exp polynomial 2^-38.5; log2 x to 2^-46.6 relative, times ln 2 and
// |y log2 x| <= 152; roundings of 2^-53 each), so the float is the correctly rounded one or, where
// the exact result lies within 2^-13.5 ulp of halfway between two floats, the other neighbour:
// within 0.5001 ulp.

namespace engine::maths {
namespace {

namespace tables = pow_tables;

// The exp table, tables::kExp's numbers made when the program starts: 2^(j/1024) in fixed point
// with 127 bits after the point, each the one before times 2^(1/1024) (tables::kExpStep) cut to
// 127 bits, then rounded to a double's 52. In integers alone, so every build makes the same bits;
// after 1023 steps the error is under 2^-116, far too little to tip a rounding, and the table's
// test checks every entry against the one computed with 200 bits. Made in the first group of
// constructors, before any other file's globals might call Pow.
__extension__ typedef unsigned __int128 Fixed;

Fixed TimesStep(Fixed a) {
    const Fixed b = (static_cast<Fixed>(tables::kExpStep[0]) << 64) | tables::kExpStep[1];
    const auto lo = [](Fixed x) { return static_cast<Fixed>(static_cast<std::uint64_t>(x)); };
    const Fixed a1 = a >> 64, a0 = lo(a), b1 = b >> 64, b0 = lo(b);
    const Fixed p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // The 256-bit product as two halves, then shifted down by 127.
    const Fixed middle = (p00 >> 64) + lo(p01) + lo(p10);
    const Fixed high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
    const Fixed low = (middle << 64) | lo(p00);
    return (high << 1) | (low >> 127);
}

struct ExpTable {
    alignas(64) std::uint64_t entries[1 << tables::kExpBits];
    ExpTable() {
        Fixed power = static_cast<Fixed>(1) << 127;  // 2^0
        for (std::uint64_t j = 0; j < std::size(entries); ++j, power = TimesStep(power)) {
            // Bits 126..75 are the double's 52 below its leading 1, bit 74 rounds them.
            const auto mantissa = static_cast<std::uint64_t>((power >> 75) + ((power >> 74) & 1u));
            entries[j] = (static_cast<std::uint64_t>(1022) << 52) + mantissa - (j << (52 - tables::kExpBits));
        }
    }
};
[[gnu::init_priority(101)]] const ExpTable kExpTable;

constexpr int kSteps = 1 << tables::kExpBits;  // steps of the exp table per power of two
constexpr float kInfinity = std::numeric_limits<float>::infinity();

static_assert(sizeof tables::kLogPoly / sizeof(double) == 5, "Log2Steps sums five terms");
static_assert(sizeof tables::kExpPoly / sizeof(double) == 2, "Exp2Steps sums two terms");

// Log2Steps and Exp2Steps are inlined into Pow's straight path: as calls they cost it 7% more time.

// 1024 log2 x for the bits of a positive normal float x: x = z 2^k with z in [0.7, 1.4), c the
// middle of z's subinterval, log2 x = k + log2 c + log2(1 + r) for r = z / c - 1, |r| < 0.0039.
// 1/c has few enough bits that z * (1/c) is exact, and so is r; the subinterval holding 1 has c = 1.
[[gnu::always_inline]] inline double Log2Steps(std::uint32_t ix) {
    const std::uint32_t tmp = ix - tables::kLogOffset;
    const tables::LogEntry& e = tables::kLog[(tmp >> (23 - tables::kLogBits)) % (1u << tables::kLogBits)];
    const std::int32_t k = static_cast<std::int32_t>(tmp) >> 23;
    const std::uint32_t iz = ix - (tmp & 0xff800000u);
    // z widened to double through its bits: the same exponent rebased, the mantissa moved up.
    const double z =
        DoubleFromBits((static_cast<std::uint64_t>(iz) << 29) + (static_cast<std::uint64_t>(1023 - 127) << 52));
    const double r = z * e.invc - 1.0;
    const double* a = tables::kLogPoly;
    const double r2 = r * r, r4 = r2 * r2;
    const double p = (r * a[0] + r2 * (a[1] + r * a[2])) + r4 * (a[3] + r * a[4]);
    return (static_cast<double>(k * kSteps) + e.log2c) + p;
}

// 2^(t/1024) rounded to float, for any finite t: t = m + s with m an integer and |s| <= 1/2,
// 2^(m/1024) from the table with m / 1024 added to its exponent, 2^(s/1024) from the polynomial.
// From 2^129 up the result is infinity and below 2^-152 zero, without the table.
[[gnu::always_inline]] inline float Exp2Steps(double t) {
    constexpr double kRoundShift = 0x1.8p52;  // adding it rounds a double below 2^51 to an integer
    constexpr std::uint64_t kLowest = 152u * kSteps, kSpan = (152u + 129u) * kSteps;
    double kd = t + kRoundShift;
    const std::uint64_t ki = BitsOf(kd);  // the bits of kRoundShift plus m, where |t| < 2^51
    kd -= kRoundShift;
    const double s = t - kd;
    const double scale = DoubleFromBits(kExpTable.entries[ki % kSteps] + (ki << (52 - tables::kExpBits)));
    const double* c = tables::kExpPoly;
    const double result = scale + scale * (s * (c[0] + s * c[1]));
    // m outside [-152 * 1024, 129 * 1024), or |t| so large that ki is no such sum.
    if (ki - (BitsOf(kRoundShift) - kLowest) >= kSpan) return t > 0.0 ? kInfinity : 0.0f;
    return static_cast<float>(result);
}

// x^y for the bits of a positive finite x (normal or subnormal) and a finite y.
float PowPositive(std::uint32_t ix, float y) {
    if (ix >= 0x00800000u) return Exp2Steps(static_cast<double>(y) * Log2Steps(ix));
    // A subnormal x, scaled up exactly by 2^23 and its logarithm taken back down.
    const float scaled = FloatFromBits(ix) * 0x1p23f;
    return Exp2Steps(static_cast<double>(y) * (Log2Steps(BitsOf(scaled)) - 23.0 * kSteps));
}

// For the bits of a finite nonzero y: 0 when y is an even integer, 1 when odd, -1 when no integer.
int IntegerParity(std::uint32_t iy) {
    const int e = static_cast<int>((iy >> 23) & 0xffu) - 127;  // |y| = 1.f 2^e
    if (e < 0) return -1;
    if (e > 23) return 0;
    const std::uint32_t mantissa = (iy & 0x007fffffu) | 0x00800000u, point = 23 - e;
    if ((mantissa & ((1u << point) - 1u)) != 0) return -1;
    return static_cast<int>((mantissa >> point) & 1u);
}

// Every case but a positive normal x with a finite y. A negative x with an integer y is the power
// of -x with the sign of y's parity; a subnormal x is scaled; zeros, infinities and NaNs follow
// IEEE 754 through OpenLibm, whose powf knows each rule.
[[gnu::noinline]] float PowOther(float x, float y) {
    const std::uint32_t ix = BitsOf(x), iy = BitsOf(y), ax = ix & 0x7fffffffu, ay = iy & 0x7fffffffu;
    if (ax == 0 || ax >= 0x7f800000u || ay == 0 || ay >= 0x7f800000u) return outpost_libm_powf(x, y);
    if (ix == ax) return PowPositive(ax, y);
    const int parity = IntegerParity(iy);
    if (parity < 0) return std::numeric_limits<float>::quiet_NaN();  // a negative base, a fraction
    const float magnitude = PowPositive(ax, y);
    return parity == 1 ? -magnitude : magnitude;
}

}  // namespace

const std::uint64_t* PowExpTable() { return kExpTable.entries; }

float Pow(float x, float y) {
    const std::uint32_t ix = BitsOf(x), iy = BitsOf(y);
    // A positive normal x and a finite y, every call the game makes, go straight through.
    if (ix - 0x00800000u < 0x7f000000u && (iy & 0x7fffffffu) < 0x7f800000u)
        return Exp2Steps(static_cast<double>(y) * Log2Steps(ix));
    return PowOther(x, y);
}

}  // namespace engine::maths
