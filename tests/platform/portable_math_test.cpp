// The portable maths against long double: every function within 1 ulp of the exact result over
// the inputs the game gives it and well beyond, with the special values of IEEE 754 kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/maths/portable_math.h"

namespace {

namespace m = engine::maths;

// The error of `got` in units in the last place of the float nearest the exact `want`.
double UlpError(float got, long double want) {
    if (std::isnan(want)) return std::isnan(got) ? 0.0 : std::numeric_limits<double>::infinity();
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

}  // namespace
