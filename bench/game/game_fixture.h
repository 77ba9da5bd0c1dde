#pragma once
// What the game benchmarks share: a private data folder for the run and the game built from its
// own content with a fixed seed, as a headless run builds it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "content/content_registry.h"
#include "session/game_session.h"
#include "platform/log.h"
#include "scene/game_registry.h"

namespace outpost::bench {

// A fresh folder under the temporary directory, removed with the object.
class DataDir {
  public:
    explicit DataDir(const char* what) {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                (std::string("outpost-") + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// The game, seeded with 1, saving into `dir`; null (and the benchmark marked failed) when the
// content does not load.
inline std::unique_ptr<session::GameSession> StartGame(benchmark::State& state, const DataDir& dir) {
    engine::Log::SetEcho(false);
    session::SessionOptions options;
    options.seed = 1;
    options.dataDir = dir.path();
    std::vector<content::ContentError> errors;
    auto session = session::GameSession::Create(options, scene::GameRows(), errors);
    if (!session) state.SkipWithError("the game's content does not load");
    return session;
}

}  // namespace outpost::bench
