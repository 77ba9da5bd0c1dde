// Where the game finds its content without --content: from the executable's own place, never from
// a path of the machine it was built on, so that an installed or copied game finds its files.
#include <filesystem>
#include <string>
#include <system_error>

#include "content/content_files.h"

namespace outpost::content {

std::string DefaultContentDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path bin = exe.parent_path();
        // Installed: <prefix>/bin/outpost and <prefix>/share/outpost/content. A build folder: the
        // content folder beside the executables (a link to the source's, made by the build).
        for (const fs::path& dir : {bin.parent_path() / "share" / "outpost" / "content", bin / "content"}) {
            if (fs::is_regular_file(dir / "game.json", ec)) return dir.lexically_normal().string();
        }
    }
    return "content";
}

}  // namespace outpost::content
