// The game executable on bad and borderline input: one clear line and exit code 2 within a second
// for content it refuses, one warning line for content it plays with parts unused, a run shorter
// than a frame that still plays one, and one table of exit codes in --help and the README.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/exit_code.h"
#include "support/content_copy.h"
#include "support/game_run.h"
#include "support/real_clock.h"
#include "support/test_data_dir.h"
#include "support/case_printing.h"

namespace {

namespace fs = std::filesystem;
using outpost::testing::ContentCopy;
using Json = nlohmann::json;

using outpost::testing::GameRun;
using outpost::testing::ReadAll;
using outpost::testing::RunGame;

OUTPOST_PRINT_CASES_BY_NAME()

struct RefusedRun {
    const char* name;
    std::function<void(ContentCopy&)> change;
    const char* line;  // the start of the fault's line after the content folder
};

class RefusedContentRun : public ::testing::TestWithParam<RefusedRun> {};

TEST_P(RefusedContentRun, ExitsWithCode2WithinASecondNamingFileAndPath) {
    ContentCopy copy("outpost-refused-run");
    GetParam().change(copy);
    const GameRun r = RunGame("--headless --seconds 5 --seed 1 --content '" + copy.dir().string() + "'");
    EXPECT_EQ(r.exitCode, engine::kExitBadInput) << r.err;
    if (outpost_test::kRealClockBoundsHold) {
        EXPECT_LT(r.seconds, 1.0);
    }
    EXPECT_NE(r.err.find(copy.dir().string() + "/" + GetParam().line), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedContentRun,
    ::testing::Values(
        RefusedRun{"HugePool",
                   [](ContentCopy& c) { c.Edit("game.json", [](Json& j) { j["pools"][0]["size"] = 2000000000; }); },
                   "game.json: /pools/0/size: must be an integer from 1 to 4096"},
        RefusedRun{"MissingLevel", [](ContentCopy& c) { c.Remove("levels/05-grenade-hill.json"); },
                   "game.json: /levels/4: names \"05-grenade-hill.json\""},
        RefusedRun{"AnimationIsAFifo",
                   [](ContentCopy& c) { ASSERT_EQ(::mkfifo(c.Remove("animation.json").c_str(), 0644), 0); },
                   "animation.json: is a named pipe (FIFO), not a regular file"},
        RefusedRun{"AlliedSpeedInTheBillions",
                   [](ContentCopy& c) { c.Edit("game.json", [](Json& j) { j["soldiers"]["allied"]["speed"] = 5e9; }); },
                   "game.json: /soldiers/allied/speed: must be a number > 0 and \u2264 50"},
        // Loaded and played before, and never won: headless runs said nothing.
        RefusedRun{"FlagTwoUp",
                   [](ContentCopy& c) { c.Edit("game.json", [](Json& j) { j["flag"]["position"][1] = 2; }); },
                   "game.json: /flag/position: lies outside the height band of what stands on the ground"},
        RefusedRun{"BattlePositionFiveUp",
                   [](ContentCopy& c) {
                       c.Edit("levels/03-heavy-guns.json", [](Json& j) { j["soldierPositions"][1][1] = 5; });
                   },
                   "levels/03-heavy-guns.json: /soldierPositions/1: lies outside the height band"},
        RefusedRun{"LevelNestedDeep",
                   [](ContentCopy& c) {
                       c.WriteBytes("levels/01-first-line.json", std::string(200000, '[') + std::string(200000, ']'));
                   },
                   "levels/01-first-line.json: line 1, column 65: nests lists and objects deeper than 64 levels"}),
    [](const ::testing::TestParamInfo<RefusedRun>& i) { return std::string(i.param.name); });

TEST(WarnedContentRun, PlaysWithOneWarningLineNamingFileAndPath) {
    ContentCopy copy("outpost-warned-run");
    copy.Edit("levels/01-first-line.json", [](Json& j) {
        j["enemies"][0]["class"] = "Grenadier";
        j["enemies"][0]["weapon"] = "Riffle";
    });
    const GameRun r = RunGame("--headless --seconds 2 --seed 1 --content '" + copy.dir().string() + "'");
    EXPECT_EQ(r.exitCode, engine::kExitDone) << r.err;
    EXPECT_NE(
        r.err.find("warning: " + copy.dir().string() + "/levels/01-first-line.json: /enemies/0/weapon: a Grenadier"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("frames=120 "), std::string::npos) << r.out;
}

// Asked for less than one frame of play, the run plays one: its summary is of a started game.
TEST(ShortRun, ShorterThanAFramePlaysOneFrame) {
    const GameRun r = RunGame("--headless --seconds 0.001 --seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("frames=1 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" health=300 "), std::string::npos) << r.out;
}

// An input timeline may be the bare list of entries, as well as an object holding it.
TEST(InputTimelineRun, ABareListOfEntriesIsATimeline) {
    outpost::testing::TestDataDir dir("outpost-bare-timeline");
    const fs::path list = dir.path() / "list.json";
    std::ofstream(list) << R"([{"time": 0.5, "axes": {"Vertical": 1}}, {"time": 1.0, "axes": {"Vertical": 0}}])";
    const GameRun r = RunGame("--headless --seconds 2 --seed 1 --input '" + list.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const fs::path bad = dir.path() / "bad.json";
    std::ofstream(bad) << R"([{"time": 0.5}, {"time": 0.2}])";
    const GameRun refused = RunGame("--headless --seconds 2 --seed 1 --input '" + bad.string() + "'");
    EXPECT_EQ(refused.exitCode, engine::kExitBadInput);
    EXPECT_NE(refused.err.find("bad.json: /1/time: comes before"), std::string::npos) << refused.err;
}

// --help and the README give the same table the code returns from.
TEST(ExitCodes, HelpAndReadmeShowTheOneTable) {
    const GameRun help = RunGame("--help");
    ASSERT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find(engine::kExitCodeTable), std::string::npos) << help.out;
    const std::string readme = ReadAll(fs::path(OUTPOST_SOURCE_DIR) / "README.md");
    std::istringstream table(engine::kExitCodeTable);
    std::string line;
    while (std::getline(table, line)) {
        // "  2  bad options, ..." is the README's row "| 2 | bad options, ... |".
        const std::size_t code = line.find_first_not_of(' ');
        const std::size_t text = line.find_first_not_of(' ', line.find(' ', code));
        const std::string row = "| " + line.substr(code, 1) + " | " + line.substr(text) + " |";
        EXPECT_NE(readme.find(row), std::string::npos) << "README lacks the row " << row;
    }
}

}  // namespace
