/*
 * Runs one shared PCG32 generator behind the Random functions, created on first use with a fixed
 * seed. Each draw advances the sequence for later callers, so repeatable results need the same
 * seed and the same order of calls.
 */
#include "platform/random.h"

namespace engine {

Pcg32::Pcg32(std::uint64_t seed) : state_(0), inc_((seed << 1u) | 1u) {
    Next();
    state_ += seed;
    Next();
}

std::uint32_t Pcg32::Next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

std::uint32_t Pcg32::NextBelow(std::uint32_t bound) {
    if (bound == 0) return 0;
    // Rejection keeps the draw uniform.
    std::uint32_t threshold = (-bound) % bound;
    // For bound 10, threshold is 2^32 mod 10 = 6: draws 0 to 5 are thrown away, leaving 4294967290
    // values, a multiple of 10.
    for (;;) {
        std::uint32_t r = Next();
        if (r >= threshold) return r % bound;
    }
}

namespace {
Pcg32& Engine() {
    static Pcg32 gen(0x2545F4914F6CDD1DULL);
    return gen;
}
}  // namespace

void Random::InitState(std::uint64_t seed) { Engine() = Pcg32(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening to 64 bits first keeps a span across the full int range from overflowing.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Engine().NextBelow(span)));
}

// Dividing by 2^32 - 1 lets the largest draw give exactly 1.
float Random::value() { return static_cast<float>(Engine().Next() / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

std::uint64_t Random::State() { return Engine().state(); }

}  // namespace engine
