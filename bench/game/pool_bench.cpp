// Making and freeing a large object pool of the game's own copies (field tokens: a model, a
// pickup trigger, a spinning clip; riffle bullets: a model, a trigger, a rigid body), as the
// pooler does at creation: every copy made inactive under its pool's group. Growing no faster
// than the number of copies: registration of renderers, animators and colliders, and freeing
// the whole pool at the end of a frame, each cost the same per copy at 1,000 as at 100,000.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/content_registry.h"
#include "content/game_session.h"
#include "content/scene_builder.h"
#include "core/object_pooler.h"
#include "platform/log.h"
#include "platform/world.h"

using namespace outpost;
using namespace outpost::content;

namespace {

void BM_PoolCopies(benchmark::State& state, const char* tag) {
    engine::Log::SetEcho(false);
    static std::atomic<int> counter{0};
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("outpost-pool-bench-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(counter++));
    std::filesystem::create_directories(dir);
    {
        SessionOptions options;
        options.seed = 1;
        options.dataDir = dir.string();
        std::vector<ContentError> errors;
        auto session = GameSession::Create(options, ContentRegistry::Game(), errors);
        if (!session) {
            state.SkipWithError("the game's content does not load");
            return;
        }
        session->StepSeconds(0.5);
        engine::World& world = session->world();
        ObjectPooler* game = session->scene().pooler.get();
        engine::TemplatePtr copyOf;
        for (const Pool& p : game->pools)
            if (p.tag == tag) copyOf = p.template_;
        const auto size = static_cast<std::int32_t>(state.range(0));
        for (auto _ : state) {
            // Inside a build scope the pooler wakes, and makes its copies, once its pool is set.
            world.BeginBuild();
            engine::GameObject* holder = world.CreateGameObject("BenchPooler");
            auto* pooler = holder->AddComponent<ObjectPooler>();
            pooler->pools.push_back(Pool{"Bench", copyOf, size});
            world.EndBuild();
            world.Destroy(holder);
            world.Step(1.0f / 60.0f);
        }
        ObjectPooler::Instance = game;
        state.SetComplexityN(size);
        state.SetItemsProcessed(state.iterations() * size);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK_CAPTURE(BM_PoolCopies, Token, "Token")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_PoolCopies, RiffleBullet, "RiffleBullet")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
