#pragma once
// Game-wide values and the small random/geometry helpers every subsystem shares.
// Nothing here is a scene object; all members are static.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/game_types.h"
#include "platform/math.h"
#include "platform/random.h"

namespace engine {
class Transform;
}

namespace outpost {

class GlobalVar {
  public:
    GlobalVar() = delete;

    // True while a battle is going on: set when a level is generated, cleared when the player dies.
    static bool BattleStart;
    // Index of the current level template; loaded from the save file, advanced on completion.
    static std::int32_t level;

    static constexpr float TokenOffset = 0.05f;     // [world units] height between stacked tokens
    static constexpr float TokenFlyUnload = 0.15f;  // [seconds] one token's flight into a building
    static constexpr float WarZonePosZ = 25.0f;     // [world units] z beyond which the war zone lies
    static constexpr float TokenZonePosZ = 24.0f;   // [world units] z beyond which a soldier drops his token
    static constexpr float PlaneYPosition = 0.01f;  // [world units] height of ground markers
    static inline const std::string SlashString = " / ";

    // The shared general generator; empty until Init (or the first ShuffleArrays) creates it.
    static std::optional<engine::Pcg32> random;

    // Makes a new generator (dropping any earlier one), seeded from the clock, or from the seed
    // fixed by SetSeedForRuns so that a run with --seed repeats exactly.
    static void Init();
    // Fixes (or with nullopt, frees) the seed every later Init uses.
    static void SetSeedForRuns(std::optional<std::uint64_t> seed);
    static std::optional<std::uint64_t> SeedForRuns();

    // Fisher-Yates from the back with `random`; expects Init to have run.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        ShuffleRange(list.data(), list.size());
    }
    // The same shuffle; creates the generator first if Init has not run yet.
    template <class T>
    static void ShuffleArrays(std::vector<T>& array) {
        if (!random) Init();
        ShuffleRange(array.data(), array.size());
    }
    template <class T, std::size_t N>
    static void ShuffleArrays(std::array<T, N>& array) {
        if (!random) Init();
        ShuffleRange(array.data(), N);
    }

    // One of the enumeration's values, each equally likely (needs EnumValues<E>, core/game_types.h).
    template <class E>
    static E RandomEnumValue() {
        const auto& values = EnumValues<E>::values;
        return values[DrawBelow(static_cast<std::uint32_t>(values.size()))];
    }

    template <class E>
    requires std::is_enum_v<E>
    static constexpr std::int32_t IntValue(E argEnum) { return static_cast<std::int32_t>(argEnum); }

    // Integer in [min, max - 1] from `random`; min when max <= min.
    static int Random(int min, int max);
    // A point on the horizontal circle of `radius` around `center`. The angle is a whole number
    // 0..359 used as radians, as the game has always placed these points.
    static engine::Vector3 RandomPointOnRadius(engine::Vector3 center, float radius);
    // Turns `transformR` to face `point` in the horizontal plane.
    static void LookAtXZ(engine::Transform* transformR, engine::Vector3 point);

    // Draw below n from `random` (0 when n is 0).
    static std::uint32_t DrawBelow(std::uint32_t n);

  private:
    template <class T>
    static void ShuffleRange(T* data, std::size_t count) {
        std::size_t n = count;
        while (n > 1) {
            const std::size_t j = DrawBelow(static_cast<std::uint32_t>(n));
            using std::swap;
            swap(data[j], data[n - 1]);
            --n;
        }
    }
    static std::optional<std::uint64_t> seedForRuns_;
};

}  // namespace outpost
