#pragma once
// The engine's range functions. Seedable; separate from any generator the game owns.
#include <cstdint>

namespace engine {

class Random {
  public:
    static void InitState(std::uint64_t seed);
    // Integer in [minInclusive, maxExclusive); min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1], both ends included.
    static float value();
    // The generator's state, for the state hash of headless runs.
    static std::uint64_t State();
};

// A small, fast, seedable generator (PCG32) for anyone who needs their own stream.
class Pcg32 {
  public:
    explicit Pcg32(std::uint64_t seed = 0x853c49e6748fea9bULL);
    std::uint32_t Next();
    // Uniform integer in [0, bound); 0 when bound is 0.
    std::uint32_t NextBelow(std::uint32_t bound);
    std::uint64_t state() const { return state_; }

  private:
    std::uint64_t state_;
    std::uint64_t inc_;
};

}  // namespace engine
