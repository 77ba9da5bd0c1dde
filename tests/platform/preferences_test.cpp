// The preference store's file: read like any file from outside (never blocked, never more than
// its cap), written like the save (a fresh temp file of our own, flushed and renamed), and the old
// file kept whenever a write fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include "platform/log.h"
#include "platform/storage.h"
#include "support/test_data_dir.h"
#include "support/case_printing.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

bool LoggedError(const engine::LogCapture& log, const std::string& part) {
    for (const engine::LogLine& line : log.lines())
        if (line.level == engine::LogLevel::Error && line.text.find(part) != std::string::npos) return true;
    return false;
}

// What stands at prefs.txt when the game starts.
OUTPOST_PRINT_CASES_BY_NAME()

struct PrefsRead {
    const char* name;
    std::function<void(const fs::path& prefs)> plant;
    int expected;           // GetInt("volume", -1)
    const char* loggedWhy;  // part of the error line, or nullptr when nothing is said
};

class PreferencesRead : public ::testing::TestWithParam<PrefsRead> {};

TEST_P(PreferencesRead, OnlyARegularFileWithinTheCapIsRead) {
    const PrefsRead& c = GetParam();
    outpost::testing::TestDataDir dir("outpost-prefs-read");
    c.plant(dir.path() / "prefs.txt");
    PlayerPrefs::Reload();
    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), c.expected);
    if (c.loggedWhy) {
        EXPECT_TRUE(LoggedError(log, c.loggedWhy)) << (log.lines().empty() ? "" : log.lines()[0].text);
    } else {
        EXPECT_TRUE(log.lines().empty());
    }
    PlayerPrefs::Reload();
}

INSTANTIATE_TEST_SUITE_P(
    Table, PreferencesRead,
    ::testing::Values(
        PrefsRead{"Regular", [](const fs::path& p) { WriteText(p, "volume=4\nother=x\n"); }, 4, nullptr},
        PrefsRead{"NoFinalNewline", [](const fs::path& p) { WriteText(p, "volume=5"); }, 5, nullptr},
        PrefsRead{"Missing", [](const fs::path&) {}, -1, nullptr},
        PrefsRead{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, -1, "named pipe"},
        PrefsRead{"LinkToAnEndlessDevice", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, -1,
                  "device or socket"},
        PrefsRead{"Folder", [](const fs::path& p) { fs::create_directory(p); }, -1, "is a folder"},
        PrefsRead{"TooLarge", [](const fs::path& p) { WriteText(p, "volume=6\n" + std::string(300 * 1024, '#')); }, -1,
                  "is too large"}),
    [](const ::testing::TestParamInfo<PrefsRead>& i) { return std::string(i.param.name); });

// What stands at prefs.txt.tmp when a preference is changed.
struct PrefsWrite {
    const char* name;
    std::function<void(const fs::path& tmp)> plant;
    bool written;  // the change reached prefs.txt; otherwise the old file stays as it was
};

class PreferencesWrite : public ::testing::TestWithParam<PrefsWrite> {};

TEST_P(PreferencesWrite, TheFileIsReplacedWholeOrNotAtAll) {
    const PrefsWrite& c = GetParam();
    outpost::testing::TestDataDir dir("outpost-prefs-write");
    const fs::path prefs = dir.path() / "prefs.txt";
    const fs::path victim = dir.path() / "victim.txt";
    WriteText(prefs, "volume=3\n");
    WriteText(victim, "not the game's");
    c.plant(dir.path() / "prefs.txt.tmp");
    PlayerPrefs::Reload();
    engine::LogCapture log;
    PlayerPrefs::SetInt("volume", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 9) << "the change holds for this run either way";
    EXPECT_EQ(Slurp(victim), "not the game's") << "nothing is written through a planted link";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(prefs)));
    if (c.written) {
        EXPECT_EQ(Slurp(prefs), "volume=9\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "prefs.txt.tmp")));
        EXPECT_TRUE(log.lines().empty());
    } else {
        EXPECT_EQ(Slurp(prefs), "volume=3\n") << "a failed write keeps the old preferences";
        EXPECT_TRUE(LoggedError(log, "Could not write preferences"));
    }
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), c.written ? 9 : 3);
    PlayerPrefs::Reload();
}

INSTANTIATE_TEST_SUITE_P(
    Table, PreferencesWrite,
    ::testing::Values(
        PrefsWrite{"NothingThere", [](const fs::path&) {}, true},
        PrefsWrite{"StaleTemp", [](const fs::path& temp) { WriteText(temp, "half a file"); }, true},
        PrefsWrite{"PlantedLink",
                   [](const fs::path& temp) { fs::create_symlink(temp.parent_path() / "victim.txt", temp); }, true},
        // The temp name cannot be taken (as on a full disk, the write fails).
        PrefsWrite{"TempCannotBeMade",
                   [](const fs::path& temp) {
                       fs::create_directory(temp);
                       WriteText(temp / "inside", "x");
                   },
                   false}),
    [](const ::testing::TestParamInfo<PrefsWrite>& i) { return std::string(i.param.name); });

}  // namespace
