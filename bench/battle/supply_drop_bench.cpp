// The first supply drop of a level landing on its running battlefield and being cleared again:
// the box shown, its arrow registered with the edge arrows, its volume's delayed switch-on
// scheduled, then the box and its arrow taken away. Target: nothing allocated per drop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "../../tests/units/battle_scene.h"
#include "alloc_counter.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"

using namespace outpost;
using namespace outpost::battle;

namespace {

// A fresh level each time: the first drop of a level is the one that found nothing made for it.
void BM_SupplyDropLanding(benchmark::State& state) {
    engine::Log::SetEcho(false);
    static std::atomic<int> counter{0};
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("outpost-drop-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    engine::Storage::SetPersistentDataPath(dir.string());
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetGameStatics();
        GlobalVar::SetSeedForRuns(5);
        engine::Random::InitState(5);
        {
            engine::World world;
            BattleOptions options;
            options.levels[0].soldierPositions = Line(10, 28.0f);
            for (int i = 0; i < 6; ++i) {
                EnemyLayout e;
                e.position = engine::Vector3(-5.0f + 2.0f * static_cast<float>(i), 0.0f, 45.0f);
                e.maxHealth = 1000000000;
                options.levels[0].enemies.push_back(e);
            }
            options.realWeapons = true;
            options.projectilePool = 128;
            BattleScene s = BuildBattle(world, options);
            world.StepFrames(1);
            for (const auto& ally : s.units->alliedSoldiers)
                if (ally) ally->health = 1000000000;
            world.StepSeconds(12.0f);  // the starters at their posts, both sides firing
            const engine::Vector3 where = s.units->dropPositions.front();
            state.ResumeTiming();

            const std::uint64_t before = bench::AllocationCount();
            s.drop->Spawn(where);
            world.Step(1.0f / 60.0f);
            s.drop->Restart();
            world.Step(1.0f / 60.0f);
            allocations += bench::AllocationCount() - before;

            state.PauseTiming();
        }
        ResetGameStatics();
        state.ResumeTiming();
    }
    state.counters["allocs/drop"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    GlobalVar::SetSeedForRuns(std::nullopt);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SupplyDropLanding)->Iterations(10)->Unit(benchmark::kMicrosecond);

}  // namespace
