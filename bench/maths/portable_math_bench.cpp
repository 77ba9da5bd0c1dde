// The portable maths against the platform's C library, function by function, over the inputs the
// game gives them (angles of a few turns, ratios near 1, short distances). The portable function
// should take at most 1.5 times as long as the platform's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/maths/portable_math.h"

namespace {

namespace m = engine::maths;

constexpr std::size_t kInputs = 4096;

// Inputs spread over [lo, hi] with a stride that visits them out of order, as a frame's calls do.
std::vector<float> Spread(float lo, float hi, unsigned salt) {
    std::vector<float> v(kInputs);
    for (std::size_t i = 0; i < kInputs; ++i) {
        const std::size_t j = (i * 2654435761u + salt) % kInputs;
        v[i] = lo + (hi - lo) * static_cast<float>(j) / static_cast<float>(kInputs - 1);
    }
    return v;
}

template <typename F>
void Unary(benchmark::State& state, F f, float lo, float hi) {
    const std::vector<float> x = Spread(lo, hi, 1);
    for (auto _ : state) {
        float sum = 0.0f;
        for (float v : x) sum += f(v);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kInputs));
}

template <typename F>
void Binary(benchmark::State& state, F f, float lo0, float hi0, float lo1, float hi1) {
    const std::vector<float> x = Spread(lo0, hi0, 1), y = Spread(lo1, hi1, 7);
    for (auto _ : state) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < kInputs; ++i) sum += f(x[i], y[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kInputs));
}

// Each pair: the portable function, then the platform's (std::, float overloads), same inputs.
#define OUTPOST_UNARY(name, portable, platform, lo, hi)      \
    void name##_Portable(benchmark::State& s) {              \
        Unary(                                               \
            s, [](float v) { return portable(v); }, lo, hi); \
    }                                                        \
    void name##_Platform(benchmark::State& s) {              \
        Unary(                                               \
            s, [](float v) { return platform(v); }, lo, hi); \
    }                                                        \
    BENCHMARK(name##_Portable);                              \
    BENCHMARK(name##_Platform);
#define OUTPOST_BINARY(name, portable, platform, lo0, hi0, lo1, hi1)                 \
    void name##_Portable(benchmark::State& s) {                                      \
        Binary(                                                                      \
            s, [](float a, float b) { return portable(a, b); }, lo0, hi0, lo1, hi1); \
    }                                                                                \
    void name##_Platform(benchmark::State& s) {                                      \
        Binary(                                                                      \
            s, [](float a, float b) { return platform(a, b); }, lo0, hi0, lo1, hi1); \
    }                                                                                \
    BENCHMARK(name##_Portable);                                                      \
    BENCHMARK(name##_Platform);

OUTPOST_UNARY(Sin, m::Sin, std::sin, -12.0f, 12.0f)
OUTPOST_UNARY(Cos, m::Cos, std::cos, -12.0f, 12.0f)
OUTPOST_UNARY(Tan, m::Tan, std::tan, -1.5f, 1.5f)
OUTPOST_UNARY(Asin, m::Asin, std::asin, -1.0f, 1.0f)
OUTPOST_UNARY(Acos, m::Acos, std::acos, -1.0f, 1.0f)
OUTPOST_UNARY(Atan, m::Atan, std::atan, -20.0f, 20.0f)
OUTPOST_BINARY(Atan2, m::Atan2, std::atan2, -50.0f, 50.0f, -50.0f, 50.0f)
OUTPOST_UNARY(Exp, m::Exp, std::exp, -10.0f, 10.0f)
OUTPOST_UNARY(Log, m::Log, std::log, 0.01f, 100.0f)
OUTPOST_BINARY(Pow, m::Pow, std::pow, 0.01f, 10.0f, -3.0f, 3.0f)
OUTPOST_BINARY(Hypot, m::Hypot, std::hypot, -50.0f, 50.0f, -50.0f, 50.0f)
OUTPOST_BINARY(Fmod, m::Fmod, std::fmod, 0.0f, 600.0f, 0.5f, 20.0f)

}  // namespace
