#pragma once
// A folder of a run's own under the system's temporary folder, removed with everything in it
// when the run ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace outpost::app {

struct ScratchFolder {
    std::filesystem::path path;  // empty when none could be made
    explicit ScratchFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

}  // namespace outpost::app
