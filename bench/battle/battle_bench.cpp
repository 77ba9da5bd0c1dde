// One frame of a running battle: N allied soldiers at their posts against N enemies, every rifle,
// machine gun, grenade and mortar firing projectiles from its animation's events, hits and
// blasts landing, flashes fading. Targets: under 0.1 ms a frame for 60 against 60, under 1 ms for
// 500 against 500, the cost per soldier flat from 60 to 2,000 a side (at 2,000 within 1.25 times
// that at 125: the ns_per_soldier counter); nothing allocated per frame, with the sound on as well
// (every shot and burst asked for and mixed). BM_BattleDeathWaves lets the same battle lose a tenth
// of each side at once, again and again, as a volley of shells would: falls, live-list removals,
// the bar and the arrows, growing no faster than the number that fall.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "../../tests/units/battle_scene.h"
#include "alloc_counter.h"
#include "session/game_sound_output.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"

using namespace outpost;
using namespace outpost::battle;

namespace {

// Rows of battle positions behind the allied line and rows of enemies across no man's land.
LevelLayout Field(int perSide) {
    LevelLayout level;
    const int perRow = 25;
    for (int i = 0; i < perSide; ++i) {
        const int row = i / perRow, col = i % perRow;
        const float x = -12.0f + static_cast<float>(col);
        level.soldierPositions.emplace_back(x, 0.0f, 26.0f + 0.8f * static_cast<float>(row));
        EnemyLayout e;
        e.position = engine::Vector3(x + 0.5f, 0.0f, 44.0f + 0.8f * static_cast<float>(row));
        // A mixed enemy: riflemen and machine gunners, one in eight a grenadier, one in ten a mortar gunner.
        e.weaponType = i % 3 == 0 ? WeaponType::MachineGun : WeaponType::Riffle;
        if (i % 8 == 3) e.soldierClass = SoldierClass::Grenadier;
        if (i % 10 == 7) e.soldierClass = SoldierClass::MortarGunner;
        e.maxHealth = 1000000000;
        level.enemies.push_back(e);
    }
    return level;
}

// Mixes each frame into memory, as the sound device or a file would take it.
class MemoryOutput final : public engine::AudioOutput {
  public:
    void Pump(engine::AudioMixer& mixer, float) override { mixer.Render(samples_.data(), kFrameSamples); }

  private:
    static constexpr int kFrameSamples = 800;  // 1/60 s at 48 kHz
    std::array<std::int16_t, 2 * kFrameSamples> samples_{};
};

// The timed step, kept out of line so that an instruction profile can count exactly these frames
// (valgrind --tool=callgrind --toggle-collect='*TimedBattleFrame*').
[[gnu::noinline]] void TimedBattleFrame(engine::World& world) { world.Step(1.0f / 60.0f); }

enum class Losses { None, Waves };

// Takes a tenth of each side's standing soldiers out in one frame, by hits that kill.
int KillWave(BattleScene& s, int perSide) {
    const int wave = std::max(1, perSide / 10);
    int killed = 0;
    for (int side = 0; side < 2; ++side) {
        int left = wave;
        auto kill = [&](Soldier* soldier) {
            if (!soldier || soldier->IsDead() || left == 0) return;
            soldier->isGod = false;
            soldier->Damaged(soldier->health);
            --left;
            ++killed;
        };
        if (side == 0) {
            for (const auto& enemy : s.Level()->enemySoldiers) kill(dynamic_cast<Soldier*>(enemy.get()));
        } else {
            for (const auto& ally : s.units->alliedSoldiers)
                if (ally && ally->IsShow()) kill(ally.get());
        }
    }
    return killed;
}

void RunBattleFrames(benchmark::State& state, int perSide, bool sound, Losses losses = Losses::None) {
    engine::Log::SetEcho(false);
    static std::atomic<int> counter{0};
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("outpost-battle-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    engine::Storage::SetPersistentDataPath(dir.string());
    ResetGameStatics();
    GlobalVar::SetSeedForRuns(5);
    engine::Random::InitState(5);
    if (sound) session::StartGameSound(std::make_unique<MemoryOutput>());
    {
        engine::World world;
        BattleOptions options;
        options.levels = {Field(perSide)};
        options.realWeapons = true;
        options.projectilePool = perSide * 4 + 64;
        options.alliedSpeed = 6.0f;
        BattleScene s = BuildBattle(world, options);
        // The supply drop comes once in 20 to 45 seconds; it is not what this measures (its own
        // benchmark is BM_SupplyDropLanding).
        s.units->restartDrop = nullptr;
        s.units->spawnDrop = nullptr;
        world.StepFrames(1);
        // The five starters walk in mortal; the whole enemy line would fire at them alone.
        for (const auto& ally : s.units->alliedSoldiers)
            if (ally && ally->IsShow()) ally->health = 1000000000;
        // Beyond the five starting riflemen, the barracks fills the line; one in six a grenadier.
        for (int i = 5; i < perSide; ++i)
            s.units->SpawnSoldier(engine::Vector3(static_cast<float>(i % 20) - 10.0f, 0.0f, 12.0f),
                                  i % 6 == 0 ? SoldierClass::Grenadier : SoldierClass::Soldier);
        world.StepSeconds(12.0f);
        int fighting = 0;
        for (const auto& ally : s.units->alliedSoldiers) {
            if (!ally) continue;
            fighting += ally->state == SoldierState::Combat;
            // Both sides take every hit and flash, but nobody falls: the fight stays as big as it is.
            ally->isGod = false;
            ally->immortalityTickRate = 0.0f;
            ally->health = 1000000000;
        }
        world.StepSeconds(10.0f);  // every pool has cycled; the battle is in its steady state
        const auto inFlight = static_cast<double>(s.projectiles->InFlight());

        const std::uint64_t askedBefore = sound ? engine::Audio::mixer()->stats().requested : 0;
        const std::uint64_t before = bench::AllocationCount();
        int fallen = 0;
        int framesPerIteration = 1;
        const auto start = std::chrono::steady_clock::now();
        if (losses == Losses::Waves) {
            // Each iteration: a wave falls in one frame, then half a second of the battle goes on.
            constexpr int kFramesPerWave = 30;
            for (auto _ : state) {
                fallen += KillWave(s, perSide);
                for (int f = 0; f < kFramesPerWave; ++f) TimedBattleFrame(world);
            }
            framesPerIteration = kFramesPerWave;
        } else {
            for (auto _ : state) TimedBattleFrame(world);
        }
        const auto stop = std::chrono::steady_clock::now();
        const double iterations = static_cast<double>(state.iterations());
        state.counters["allocs/frame"] =
            static_cast<double>(bench::AllocationCount() - before) / (iterations * framesPerIteration);
        if (losses == Losses::Waves) state.counters["fallen/wave"] = fallen / iterations;
        if (sound) {
            state.counters["sounds_asked/frame"] =
                static_cast<double>(engine::Audio::mixer()->stats().requested - askedBefore) / iterations;
            state.counters["voices"] = engine::Audio::mixer()->activeVoices();
        }
        state.counters["allies_fighting"] = fighting;
        state.counters["enemies_live"] = static_cast<double>(s.units->liveEnemySoldiers.size());
        if (losses == Losses::None)
            state.counters["ns_per_soldier"] =
                std::chrono::duration<double, std::nano>(stop - start).count() / iterations / (2.0 * perSide);
        state.counters["projectiles_in_flight"] = inFlight;
        state.SetComplexityN(perSide);
    }
    engine::Audio::Stop();
    ResetGameStatics();
    GlobalVar::SetSeedForRuns(std::nullopt);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
void BM_BattleFrame(benchmark::State& state) { RunBattleFrames(state, static_cast<int>(state.range(0)), false); }
void BM_BattleDeathWaves(benchmark::State& state) {
    RunBattleFrames(state, static_cast<int>(state.range(0)), false, Losses::Waves);
}
void BM_BattleFrameWithSound(benchmark::State& state) {
    RunBattleFrames(state, static_cast<int>(state.range(0)), true);
}
BENCHMARK(BM_BattleFrameWithSound)->Arg(125)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame)
    ->Arg(60)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
// Eight waves of a tenth of each side: most of both lines fall, the last enemies stand.
BENCHMARK(BM_BattleDeathWaves)->Arg(250)->Arg(1000)->Arg(2000)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
