// The game finds its content from where its executable is, as installed (bin/outpost beside
// share/outpost/content) and from any working folder, and says so when there is none to be found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "support/game_run.h"
#include "support/test_data_dir.h"

namespace outpost::testing {
namespace {

namespace fs = std::filesystem;

struct Layout {
    const char* name;
    bool withContent;  // share/outpost/content beside bin/
    int exitCode;
    const char* says;  // on the output or the error stream
};

TEST(ContentPlace, TheExecutableFindsItsContentBesideItFromAnyFolder) {
    const Layout layouts[] = {
        {"installed", true, 0, "hash="},
        {"alone", false, 2, "content: is not a content folder"},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        TestDataDir prefix("outpost-content-place");
        fs::create_directories(prefix.path() / "bin");
        fs::copy_file(OUTPOST_BINARY, prefix.path() / "bin" / "outpost");
        if (l.withContent) {
            fs::create_directories(prefix.path() / "share" / "outpost");
            fs::create_directory_symlink(fs::path(OUTPOST_SOURCE_DIR) / "content",
                                         prefix.path() / "share" / "outpost" / "content");
        }
        const fs::path out = prefix.path() / "out.txt";
        // From / : neither the build folder nor the sources are the working folder.
        const std::string command = "cd / && '" + (prefix.path() / "bin" / "outpost").string() +
                                    "' --headless --seconds 2 --seed 1 --data-dir '" +
                                    (prefix.path() / "data").string() + "' >'" + out.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        const std::string said = ReadAll(out);
        ASSERT_TRUE(WIFEXITED(status)) << said;
        EXPECT_EQ(WEXITSTATUS(status), l.exitCode) << said;
        EXPECT_NE(said.find(l.says), std::string::npos) << said;
    }
}

}  // namespace
}  // namespace outpost::testing
