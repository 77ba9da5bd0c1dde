#pragma once
// A copy of the shipped content in a temporary folder of its own, changed by a test before it is
// loaded: a JSON edit of one file, raw bytes, or something that is not a file at all in its place.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "content/content_registry.h"
#include "scene/game_registry.h"

namespace outpost::testing {

class ContentCopy {
  public:
    using Json = nlohmann::json;
    static std::filesystem::path Shipped() { return std::filesystem::path(OUTPOST_SOURCE_DIR) / "content"; }

    explicit ContentCopy(const std::string& prefix = "outpost-content") {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::copy(Shipped(), dir_, std::filesystem::copy_options::recursive);
    }
    ~ContentCopy() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    void Edit(const std::string& file, const std::function<void(Json&)>& change) {
        Json j;
        {
            std::ifstream in(dir_ / file);
            j = Json::parse(in);
        }
        change(j);
        WriteBytes(file, j.dump(2));
    }
    void WriteBytes(const std::string& file, const std::string& bytes) {
        std::ofstream out(dir_ / file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Takes the file away, so that the test can put something else at its name.
    std::filesystem::path Remove(const std::string& file) {
        std::filesystem::remove(dir_ / file);
        return dir_ / file;
    }
    content::LoadResult Load() const { return content::LoadContent(dir_.string(), scene::GameRows()); }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

}  // namespace outpost::testing
