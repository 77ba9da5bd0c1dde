// Building a level in the running game, as the level cycle does between two battles: the old
// level destroyed, the next level's template copied in (markers, obstacles, enemies and the
// navigation mesh of the ground with the base's and the level's boxes), the units manager given
// the new enemies and positions, and the frame that flushes the destruction. Each iteration builds
// the next level of the campaign, so every level's build is in the figure.
#include <benchmark/benchmark.h>

#include "scene/scene_builder.h"
#include "core/global_var.h"
#include "core/level_manager.h"
#include "core/level_storage.h"
#include "game_fixture.h"
#include "platform/world.h"

using namespace outpost;

namespace {

void BM_LevelBuild(benchmark::State& state) {
    const bench::DataDir dir("level-build-bench");
    auto session = bench::StartGame(state, dir);
    if (!session) return;
    session->StepSeconds(1.0);
    LevelManager* levels = session->scene().levelManager.get();
    const int count = static_cast<int>(session->scene().storage->levels.size());
    for (auto _ : state) {
        GlobalVar::level = (GlobalVar::level + 1) % count;
        levels->GenerateNewLevel();
        session->world().Step(1.0f / 60.0f);
    }
    state.counters["levels"] = count;
}
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMillisecond);

}  // namespace
