// Making and freeing a large object pool of the game's own copies (field tokens: six nodes, four
// shapes, a pickup trigger and a spinning clip; mortar explosions: an effect),
// as the pooler does at creation: every copy made inactive under its pool's group, then the whole
// pool freed at the end of a frame. Registering renderers, animators and colliders and freeing
// objects cost the same per copy at 100,000 copies as at 1,000, bar the memory's own growing cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "scene/scene_builder.h"
#include "core/object_pooler.h"
#include "game_fixture.h"
#include "platform/world.h"

using namespace outpost;

namespace {

void BM_PoolCopies(benchmark::State& state, const char* tag) {
    const bench::DataDir dir("pool-bench");
    auto session = bench::StartGame(state, dir);
    if (!session) return;
    session->StepSeconds(0.5);
    engine::World& world = session->world();
    ObjectPooler* game = session->scene().pooler.get();
    engine::TemplatePtr copyOf;
    for (const Pool& p : game->pools)
        if (p.tag == tag) copyOf = p.template_;
    const auto size = static_cast<std::int32_t>(state.range(0));
    using Clock = std::chrono::steady_clock;
    double making = 0.0, freeing = 0.0;  // [s] summed over the iterations
    for (auto _ : state) {
        // Inside a build scope the pooler wakes, and makes its copies, once its pool is set.
        const auto start = Clock::now();
        world.BeginBuild();
        engine::GameObject* holder = world.CreateGameObject("BenchPooler");
        auto* pooler = holder->AddComponent<ObjectPooler>();
        pooler->pools.push_back(Pool{"Bench", copyOf, size});
        world.EndBuild();
        const auto made = Clock::now();
        world.Destroy(holder);
        world.Step(1.0f / 60.0f);
        making += std::chrono::duration<double>(made - start).count();
        freeing += std::chrono::duration<double>(Clock::now() - made).count();
    }
    ObjectPooler::Instance = game;
    // Making the copies (the pooler's start-up) and freeing them (a level's end) apart.
    state.counters["make_ms"] = benchmark::Counter(making * 1e3 / static_cast<double>(state.iterations()));
    state.counters["free_ms"] = benchmark::Counter(freeing * 1e3 / static_cast<double>(state.iterations()));
    state.SetComplexityN(size);
    state.SetItemsProcessed(state.iterations() * size);
}
BENCHMARK_CAPTURE(BM_PoolCopies, Token, "Token")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_PoolCopies, MortarExplosion, "MortarExplosion")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
