#pragma once
// A private persistent data folder for one test: made empty, set as the game's data folder, and
// removed afterwards, so save files and preferences never leak between tests or into the user's.
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/storage.h"

namespace outpost::testing {

class TestDataDir {
  public:
    explicit TestDataDir(const std::string& prefix) {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        engine::Storage::SetPersistentDataPath(path_.string());
    }
    ~TestDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestDataDir(const TestDataDir&) = delete;
    TestDataDir& operator=(const TestDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace outpost::testing
