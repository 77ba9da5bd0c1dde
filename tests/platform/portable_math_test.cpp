// The portable maths against long double: every function within 1 ulp of the exact result over
// the inputs the game gives it and well beyond, with the special values of IEEE 754 kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/maths/float_bits.h"
#include "platform/maths/portable_math.h"
#include "platform/maths/pow_tables.h"

namespace {

namespace m = engine::maths;

// The error of `got` in units in the last place of the float nearest the exact `want`.
double UlpError(float got, long double want) {
    if (std::isnan(want)) return std::isnan(got) ? 0.0 : std::numeric_limits<double>::infinity();
    // Beyond the largest float by half an ulp or more, rounding gives infinity.
    constexpr long double kOverflow = 0x1.ffffffp127L;
    if (std::isinf(got) && !std::isinf(want) && std::fabs(want) >= kOverflow && std::signbit(got) == std::signbit(want))
        return 0.0;
    if (std::isinf(want) || std::isinf(got)) return got == want ? 0.0 : std::numeric_limits<double>::infinity();
    int e = 0;
    std::frexp(static_cast<double>(want), &e);  // want = f * 2^e with f in [0.5, 1)
    const long double ulp = std::ldexp(1.0L, std::max(e - 24, -149));
    return static_cast<double>(std::fabs(static_cast<long double>(got) - want) / ulp);
}

// `count` values spread over [lo, hi], both ends included.
std::vector<float> Spread(float lo, float hi, int count) {
    std::vector<float> v;
    for (int i = 0; i < count; ++i)
        v.push_back(static_cast<float>(lo + (static_cast<double>(hi) - lo) * i / (count - 1)));
    return v;
}

// Every float from lo upwards for `count` steps: dense cover where a function's reduction turns.
std::vector<float> Consecutive(float lo, int count) {
    std::vector<float> v;
    for (float x = lo; count-- > 0; x = std::nextafter(x, std::numeric_limits<float>::infinity())) v.push_back(x);
    return v;
}

std::vector<float> Join(std::vector<std::vector<float>> parts) {
    std::vector<float> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct Unary {
    const char* name;
    std::function<float(float)> portable;
    std::function<long double(long double)> exact;
    std::vector<float> inputs;
};

struct Binary {
    const char* name;
    std::function<float(float, float)> portable;
    std::function<long double(long double, long double)> exact;
    std::vector<float> x, y;  // every pair of the two lists
};

constexpr double kMaxUlps = 1.0;

void Report(const char* name, double worst, float at, float at2, long count) {
    std::printf("%-6s max %.3f ulp over %ld inputs (worst at %.9g%s%.9g)\n", name, worst, count, at,
                std::isnan(at2) ? "" : ", ", std::isnan(at2) ? 0.0f : at2);
}

TEST(PortableMaths, UnaryFunctionsAreWithinOneUlp) {
    const float kPi = 3.14159265f;
    const std::vector<Unary> cases = {
        {"sin", m::Sin, [](long double x) { return std::sin(x); },
         Join({Spread(-100.0f, 100.0f, 200001), Consecutive(kPi - 1e-4f, 2000), Spread(-1e6f, 1e6f, 20001)})},
        {"cos", m::Cos, [](long double x) { return std::cos(x); },
         Join({Spread(-100.0f, 100.0f, 200001), Consecutive(kPi / 2 - 1e-4f, 2000), Spread(-1e6f, 1e6f, 20001)})},
        {"tan", m::Tan, [](long double x) { return std::tan(x); },
         Join({Spread(-20.0f, 20.0f, 200001), Consecutive(kPi / 2 - 1e-3f, 2000)})},
        {"asin", m::Asin, [](long double x) { return std::asin(x); }, Spread(-1.0f, 1.0f, 200001)},
        {"acos", m::Acos, [](long double x) { return std::acos(x); },
         Join({Spread(-1.0f, 1.0f, 200001), Consecutive(0.99f, 20000)})},
        {"atan", m::Atan, [](long double x) { return std::atan(x); },
         Join({Spread(-50.0f, 50.0f, 200001), Spread(-1e8f, 1e8f, 2001)})},
        {"exp", m::Exp, [](long double x) { return std::exp(x); }, Spread(-87.0f, 88.0f, 200001)},
        {"log", m::Log, [](long double x) { return std::log(x); },
         Join({Spread(1e-3f, 1000.0f, 200001), Consecutive(0.999f, 20000), Spread(1e-30f, 1e30f, 2001)})},
    };
    for (const Unary& c : cases) {
        SCOPED_TRACE(c.name);
        double worst = 0.0;
        float at = 0.0f;
        for (float x : c.inputs) {
            const double e = UlpError(c.portable(x), c.exact(x));
            if (e > worst) worst = e, at = x;
        }
        Report(c.name, worst, at, std::numeric_limits<float>::quiet_NaN(), static_cast<long>(c.inputs.size()));
        EXPECT_LE(worst, kMaxUlps) << "at " << at;
    }
}

TEST(PortableMaths, BinaryFunctionsAreWithinOneUlpAndFmodIsExact) {
    const std::vector<Binary> cases = {
        {"atan2", m::Atan2, [](long double y, long double x) { return std::atan2(y, x); }, Spread(-60.0f, 60.0f, 601),
         Spread(-60.0f, 60.0f, 601)},
        {"hypot", m::Hypot, [](long double x, long double y) { return std::hypot(x, y); },
         Spread(-1000.0f, 1000.0f, 601), Spread(-0.5f, 0.5f, 601)},
        {"pow", m::Pow, [](long double x, long double y) { return std::pow(x, y); }, Spread(1e-3f, 20.0f, 601),
         Spread(-8.0f, 8.0f, 601)},
        {"fmod", m::Fmod, [](long double x, long double y) { return std::fmod(x, y); }, Spread(-1000.0f, 1000.0f, 601),
         Spread(0.01f, 50.0f, 601)},
    };
    for (const Binary& c : cases) {
        SCOPED_TRACE(c.name);
        double worst = 0.0;
        float at = 0.0f, at2 = 0.0f;
        for (float x : c.x)
            for (float y : c.y) {
                const double e = UlpError(c.portable(x, y), c.exact(x, y));
                if (e > worst) worst = e, at = x, at2 = y;
            }
        Report(c.name, worst, at, at2, static_cast<long>(c.x.size() * c.y.size()));
        // fmod's result is always a float exactly: it rounds nothing.
        EXPECT_LE(worst, std::string(c.name) == "fmod" ? 0.0 : kMaxUlps) << "at " << at << ", " << at2;
    }
}

TEST(PortableMaths, SpecialValuesFollowIeee754) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(m::Sin(0.0f), 0.0f);
    EXPECT_TRUE(std::signbit(m::Sin(-0.0f)));
    EXPECT_EQ(m::Cos(0.0f), 1.0f);
    EXPECT_TRUE(std::isnan(m::Sin(inf)));
    EXPECT_TRUE(std::isnan(m::Cos(nan)));
    EXPECT_TRUE(std::isnan(m::Acos(1.5f)));
    EXPECT_EQ(m::Acos(1.0f), 0.0f);
    EXPECT_EQ(m::Atan2(0.0f, 1.0f), 0.0f);
    EXPECT_EQ(m::Atan2(1.0f, 0.0f), m::Atan2(2.0f, 0.0f));
    EXPECT_EQ(m::Exp(0.0f), 1.0f);
    EXPECT_EQ(m::Exp(-inf), 0.0f);
    EXPECT_EQ(m::Exp(100.0f), inf);
    EXPECT_EQ(m::Log(1.0f), 0.0f);
    EXPECT_EQ(m::Log(0.0f), -inf);
    EXPECT_TRUE(std::isnan(m::Log(-1.0f)));
    EXPECT_EQ(m::Pow(2.0f, 10.0f), 1024.0f);
    EXPECT_EQ(m::Pow(5.0f, 0.0f), 1.0f);
    EXPECT_EQ(m::Hypot(3.0f, 4.0f), 5.0f);
    EXPECT_EQ(m::Hypot(-inf, nan), inf);
    EXPECT_TRUE(std::isnan(m::Fmod(1.0f, 0.0f)));
}

// ---- pow, everywhere its tables and ranges turn -----------------------------------------------

using Pairs = std::vector<std::pair<float, float>>;

// The exponents around the one that takes x to 2^power, `steps` floats either side: the results
// straddle 2^power, where the float range ends or the subnormals begin.
Pairs AroundPowerOfTwo(const std::vector<float>& bases, double power, int steps) {
    Pairs out;
    for (float x : bases) {
        float y = static_cast<float>(power / std::log2(static_cast<double>(x)));
        for (int i = 0; i < steps; ++i) y = std::nextafter(y, y > 0 ? 0.0f : -0.0f);
        for (int i = 0; i < 2 * steps; ++i, y = std::nextafter(y, y > 0 ? 1e30f : -1e30f)) out.push_back({x, y});
    }
    return out;
}

// Random bases (by their bits, in [lo_bits, hi_bits)) with exponents that send
// each to a random result anywhere in [2^-151, 2^129]: every subinterval of the logarithm and
// every step of the power, the subnormal results and both ends included.
Pairs RandomOverTheWholeRange(std::uint32_t lo_bits, std::uint32_t hi_bits, bool negative_integers, int count) {
    std::mt19937 rng(20260102);
    Pairs out;
    while (static_cast<int>(out.size()) < count) {
        const float x = m::FloatFromBits(lo_bits + rng() % (hi_bits - lo_bits));
        const double t = -151.0 + 280.0 * (rng() / 4294967296.0);
        if (x == 1.0f) continue;
        const float y = static_cast<float>(t / std::log2(static_cast<double>(x)));
        if (!negative_integers) {
            out.push_back({x, y});
        } else if (std::fabs(y) < 0x1p30f) {
            out.push_back({-x, std::nearbyint(y)});
        }
    }
    return out;
}

// Each base with the exponents that send it to 2^t for each t.
Pairs ToPowersOfTwo(const std::vector<float>& xs, const std::vector<double>& ts) {
    Pairs out;
    for (float x : xs)
        for (double t : ts) out.push_back({x, static_cast<float>(t / std::log2(static_cast<double>(x)))});
    return out;
}

Pairs Grid(const std::vector<float>& xs, const std::vector<float>& ys) {
    Pairs out;
    for (float x : xs)
        for (float y : ys) out.push_back({x, y});
    return out;
}

TEST(PortableMaths, PowIsCorrectlyRoundedAllOverItsRange) {
    // Where the exact result is within 2^-13.5 ulp of halfway between two floats, either may come.
    constexpr double kPowMaxUlps = 0.5001;
    // Every eighth float in [1 - 2^-8, 1 + 2^-7], over and beyond the logarithm's subinterval that holds 1.
    std::vector<float> near_one;
    for (std::uint32_t b = m::BitsOf(1.0f - 0x1p-8f); b <= m::BitsOf(1.0f + 0x1p-7f); b += 8)
        if (b != m::BitsOf(1.0f)) near_one.push_back(m::FloatFromBits(b));
    const std::vector<float> bases = {0x1p-149f, 0x1.8p-140f, 1e-30f, 0.001f, 0.1f,  0.5f,  0.7f, 0.99f,
                                      1.001f,    1.5f,        2.0f,   3.0f,   10.0f, 1e10f, 3e38f};
    struct Family {
        const char* name;
        Pairs inputs;
    };
    const std::vector<Family> families = {
        {"the game's range", Grid(Spread(1e-3f, 20.0f, 401), Spread(-8.0f, 8.0f, 401))},
        // Near 1, where the logarithm is smallest, with exponents large enough to reach the ends
        // of the float range: there the logarithm's relative error counts the most.
        {"x near 1", ToPowersOfTwo(near_one, {-149.3, -126.7, -60.1, -3.3, 0.4, 7.7, 64.2, 127.9})},
        // Every base: every subinterval of the logarithm's table, every step of the powers' table.
        {"any x, any result", RandomOverTheWholeRange(0x00800000u, 0x7f800000u, false, 400000)},
        {"subnormal x", RandomOverTheWholeRange(1u, 0x00800000u, false, 100000)},
        {"negative x, integer y", RandomOverTheWholeRange(1u, 0x7f800000u, true, 100000)},
        {"negative x, small y", Grid(Spread(-20.0f, -1e-3f, 401), Spread(-40.0f, 40.0f, 81))},
        {"overflow edge", AroundPowerOfTwo(bases, 128.0, 200)},
        {"subnormal edge", AroundPowerOfTwo(bases, -126.0, 200)},
        {"underflow edge", AroundPowerOfTwo(bases, -149.5, 200)},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        double worst = 0.0;
        float at = 0.0f, at2 = 0.0f;
        for (auto [x, y] : f.inputs) {
            const double e = UlpError(m::Pow(x, y), std::pow(static_cast<long double>(x), static_cast<long double>(y)));
            if (e > worst) worst = e, at = x, at2 = y;
        }
        std::printf("pow, %-22s max %.6f ulp over %zu inputs (worst at %.9g, %.9g)\n", f.name, worst, f.inputs.size(),
                    at, at2);
        EXPECT_LE(worst, kPowMaxUlps) << "at " << at << ", " << at2;
    }
}

// The table Pow makes at start-up in integers holds exactly the bits computed with 200 bits and
// rounded once (pow_tables.h), entry by entry: one wrong bit would move a result somewhere.
TEST(PortableMaths, PowMakesItsExpTableExactlyAtStartUp) {
    const std::uint64_t* made = m::PowExpTable();
    for (std::size_t j = 0; j < std::size(m::pow_tables::kExp); ++j)
        ASSERT_EQ(made[j], m::pow_tables::kExp[j]) << "entry " << j;
}

TEST(PortableMaths, PowFollowsIeee754AtItsSpecialValues) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min(), big = std::numeric_limits<float>::max();
    struct Case {
        float x, y, want;  // compared bit for bit, the sign of a zero or an infinity too
    };
    const Case cases[] = {
        // Any x to the power zero is 1, NaN too, and 1 to any power.
        {0.0f, 0.0f, 1.0f},
        {-inf, -0.0f, 1.0f},
        {nan, 0.0f, 1.0f},
        {-3.5f, 0.0f, 1.0f},
        {1.0f, nan, 1.0f},
        {1.0f, -inf, 1.0f},
        {1.0f, 1e30f, 1.0f},
        // Zeros: odd negative integers keep the sign on the infinity, odd positive ones on the zero.
        {0.0f, -3.0f, inf},
        {-0.0f, -3.0f, -inf},
        {-0.0f, -2.0f, inf},
        {-0.0f, -0.5f, inf},
        {-0.0f, -inf, inf},
        {0.0f, 3.0f, 0.0f},
        {-0.0f, 3.0f, -0.0f},
        {-0.0f, 2.0f, 0.0f},
        {-0.0f, 0.5f, 0.0f},
        {-0.0f, inf, 0.0f},
        // Infinite exponents.
        {-1.0f, inf, 1.0f},
        {-1.0f, -inf, 1.0f},
        {0.5f, inf, 0.0f},
        {-0.5f, -inf, inf},
        {2.0f, -inf, 0.0f},
        {-2.0f, inf, inf},
        {tiny, inf, 0.0f},
        {big, -inf, 0.0f},
        // Infinite bases.
        {inf, -1.0f, 0.0f},
        {inf, 0.5f, inf},
        {-inf, -3.0f, -0.0f},
        {-inf, -2.0f, 0.0f},
        {-inf, 3.0f, -inf},
        {-inf, 2.5f, inf},
        // Negative bases: an integer exponent gives the sign of its parity, a fraction NaN.
        {-2.0f, 3.0f, -8.0f},
        {-2.0f, 2.0f, 4.0f},
        {-2.0f, -1.0f, -0.5f},
        {-2.0f, 128.0f, inf},
        {-2.0f, 127.0f, -0x1p127f},
        {-2.0f, 129.0f, -inf},
        {-2.0f, -149.0f, -tiny},
        {-2.0f, -151.0f, -0.0f},
        {-1.0f, 16777215.0f, -1.0f},
        {-1.0f, 16777216.0f, 1.0f},
        {-1.0f, 3e38f, 1.0f},
        {-tiny, 1.0f, -tiny},
        {-3.0f, 0.5f, nan},
        {-8.0f, 1.0f / 3.0f, nan},
        {-big, 1.5f, nan},
        {-1.0f, 0x1.fffffep22f, nan},
        // Exact results come exactly; the smallest subnormal and halfway below it.
        {2.0f, 10.0f, 1024.0f},
        {4.0f, 0.5f, 2.0f},
        {9.0f, 0.5f, 3.0f},
        {10.0f, 3.0f, 1000.0f},
        {0.25f, -1.5f, 8.0f},
        {2.0f, 127.0f, 0x1p127f},
        {2.0f, 128.0f, inf},
        {2.0f, -126.0f, 0x1p-126f},
        {2.0f, -149.0f, tiny},
        {2.0f, -150.0f, 0.0f},
        {0.5f, 149.0f, tiny},
        {tiny, 1.0f, tiny},
        {0x1.8p-140f, 1.0f, 0x1.8p-140f},
        {tiny, -1.0f, inf},
        {0x1p-140f, -0.5f, 0x1p70f},
        {3e38f, 1.0f, 3e38f},
        // NaNs.
        {nan, 1.0f, nan},
        {2.0f, nan, nan},
        {-inf, nan, nan},
    };
    for (const Case& c : cases) {
        const float got = m::Pow(c.x, c.y);
        if (std::isnan(c.want)) {
            EXPECT_TRUE(std::isnan(got)) << "pow(" << c.x << ", " << c.y << ") = " << got;
        } else {
            EXPECT_EQ(m::BitsOf(got), m::BitsOf(c.want)) << "pow(" << c.x << ", " << c.y << ") = " << got;
        }
    }
}

// FNV-1a over the bits of each result, for inputs made without any platform maths (raw random
// bits and exact products), so that every build makes the same ones.
std::uint64_t Fingerprint(const std::function<float(float, float)>& f, int kind) {
    std::mt19937 rng(7);
    std::uint64_t h = 0xcbf29ce484222325u;
    const auto unit = [&rng] { return static_cast<float>(static_cast<std::int32_t>(rng())) * 0x1p-31f; };  // [-1, 1]
    for (int i = 0; i < 100000; ++i) {
        float x = 0.0f, y = 0.0f;
        switch (kind) {
            case 0:
                x = m::FloatFromBits(rng() % 0x7f800000u), y = unit() * 8.0f;
                break;  // any positive x
            case 1:
                x = 1.0f + unit() * 0x1p-7f, y = unit() * 0x1p16f;
                break;  // near 1, large y
            case 2:
                x = -m::FloatFromBits(rng() % 0x7f800000u), y = static_cast<float>(rng() % 201) - 100.0f;
                break;
            default:
                x = unit() * 64.0f, y = unit() * 64.0f;
                break;  // the game's scale, both signs
        }
        const float r = f(x, y);
        const std::uint32_t b = std::isnan(r) ? 0x7fc00000u : m::BitsOf(r);  // NaNs' sign bits vary by processor
        for (int k = 0; k < 4; ++k) h = (h ^ ((b >> (8 * k)) & 0xffu)) * 0x100000001b3u;
    }
    return h;
}

// The browser, the sanitized and every other build must give these same bits: they are the
// desktop's, recorded. A deliberate change to a function changes its value here (and the game's
// hashes with it).
TEST(PortableMaths, ResultsAreTheRecordedBitsOnEveryBuild) {
    const auto unary = [](float (*f)(float)) { return [f](float x, float) { return f(x); }; };
    struct Case {
        const char* name;
        std::function<float(float, float)> f;
        int kind;
        std::uint64_t want;
    };
    const Case cases[] = {
        {"pow, any x", m::Pow, 0, 0x213cc1b62ad7e009u},
        {"pow, near 1", m::Pow, 1, 0xd93f2505002eafe1u},
        {"pow, negative x", m::Pow, 2, 0x4d05f34c12a47b8bu},
        {"pow, both signs", m::Pow, 3, 0xac0a2bbb7b009f9cu},
        {"sin", unary(m::Sin), 3, 0xf5a9d715513e72a3u},
        {"cos", unary(m::Cos), 3, 0xb60e0914155df795u},
        {"tan", unary(m::Tan), 3, 0xba8a481a15b31c7eu},
        {"asin", unary([](float x) { return m::Asin(x / 64.0f); }), 3, 0x66bec148ee5dacb7u},
        {"acos", unary([](float x) { return m::Acos(x / 64.0f); }), 3, 0xdfe810eddb96f37eu},
        {"atan", unary(m::Atan), 3, 0x629a6f701e28f667u},
        {"exp", unary(m::Exp), 3, 0x52a91a1e55773adau},
        {"log", unary(m::Log), 0, 0xb64570e3c9d04b99u},
        {"atan2", m::Atan2, 3, 0x5c846366808c5761u},
        {"hypot", m::Hypot, 3, 0xd80b3328f99d8207u},
        {"fmod", m::Fmod, 3, 0x292628f9cf603115u},
    };
    for (const Case& c : cases) {
        const std::uint64_t got = Fingerprint(c.f, c.kind);
        std::printf("%-16s 0x%016llxu\n", c.name, static_cast<unsigned long long>(got));
        EXPECT_EQ(got, c.want) << c.name;
    }
}

}  // namespace
