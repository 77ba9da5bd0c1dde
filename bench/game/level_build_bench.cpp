// Building a level in the running game, as the level cycle does between two battles: the old
// level destroyed, the next level's template copied in (markers, obstacles, enemies and the
// navigation mesh of the ground with the base's and the level's boxes), the units manager given
// the new enemies and positions, and the frame that flushes the destruction. Each iteration builds
// the next level of the campaign, so every level's build is in the figure.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/content_registry.h"
#include "content/game_session.h"
#include "content/scene_builder.h"
#include "core/global_var.h"
#include "core/level_manager.h"
#include "core/level_storage.h"
#include "platform/log.h"
#include "platform/world.h"

using namespace outpost;
using namespace outpost::content;

namespace {

std::filesystem::path FreshDataDir(const char* what) {
    static std::atomic<int> counter{0};
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      (std::string("outpost-") + what + "-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_LevelBuild(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const std::filesystem::path dir = FreshDataDir("level-build-bench");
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
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMillisecond);

}  // namespace
