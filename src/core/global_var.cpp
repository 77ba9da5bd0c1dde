#include "core/global_var.h"

#include <chrono>
#include <cmath>
#include <cstdint>

#include "platform/maths/portable_math.h"
#include "platform/transform.h"

namespace outpost {

bool GlobalVar::BattleStart = false;
std::int32_t GlobalVar::level = 0;
std::optional<engine::Pcg32> GlobalVar::random;
std::optional<std::uint64_t> GlobalVar::seedForRuns_;

namespace {
std::uint64_t ClockSeed() {
    // Wall clock for variety between runs, mixed with the steady clock so two games started in the
    // same clock tick still differ.
    const auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto mono = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return wall ^ (mono * 0x9E3779B97F4A7C15ULL);
}
}  // namespace

void GlobalVar::Init() { random.emplace(seedForRuns_ ? *seedForRuns_ : ClockSeed()); }

void GlobalVar::SetSeedForRuns(std::optional<std::uint64_t> seed) { seedForRuns_ = seed; }

std::optional<std::uint64_t> GlobalVar::SeedForRuns() { return seedForRuns_; }

std::uint32_t GlobalVar::DrawBelow(std::uint32_t n) {
    // Every caller expects Init to have run; making the generator here instead of dereferencing
    // an empty one keeps a wrong start-up order from crashing the game.
    if (!random) Init();
    return random->NextBelow(n);
}

int GlobalVar::Random(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(DrawBelow(span)));
}

engine::Vector3 GlobalVar::RandomPointOnRadius(engine::Vector3 center, float radius) {
    const float a = static_cast<float>(Random(0, 360));
    return {center.x + engine::maths::Cos(a) * radius, center.y, center.z + engine::maths::Sin(a) * radius};
}

void GlobalVar::LookAtXZ(engine::Transform* transformR, engine::Vector3 point) {
    if (!transformR) return;
    engine::Vector3 d = engine::NormalizedOrZero(point - transformR->position());
    d.y = 0.0f;
    transformR->setRotation(engine::LookRotation(d, engine::kUp));
}

}  // namespace outpost
