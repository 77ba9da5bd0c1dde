// --record and --replay through the game executable: a headless run on jittered, hitching frames
// replays to the same final state; a record made on other content, or a damaged one, is refused
// with one clear line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/exit_code.h"
#include "support/content_copy.h"
#include "support/game_run.h"
#include "support/test_data_dir.h"

namespace {

using outpost::testing::HashOf;
using outpost::testing::RunGame;
using Json = nlohmann::json;

class ReplayRun : public ::testing::Test {
protected:
    outpost::testing::TestDataDir dir{"outpost-replay-run"};
    // Has to stay declared after dir: members are initialized in declaration order, and this path
    // is built from dir.path().
    std::string record = (dir.path() / "run.rec").string();
};

TEST_F(ReplayRun, AJitteredAutoplayRunReplaysToItsFinalStateAndMinutes) {
    const auto run = RunGame("--headless --seconds 150 --seed 8 --autoplay --fps 40 --jitter 0.6 --hitch 0.3 --record '" +
                             record + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_FALSE(HashOf(run.out).empty()) << run.out;
    // The replay is given no seed, length or frame flags, so these have to come out of the record
    // for the two hashes to agree.
    const auto replay = RunGame("--replay '" + record + "' --minute-hashes");
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(HashOf(replay.out), HashOf(run.out)) << run.out << replay.out;
    // 150 seconds pass the marks at 60 and 120 seconds, so a line for minute 1 and one for minute
    // 2 must both be printed.
    EXPECT_NE(replay.out.find("minute=1 "), std::string::npos) << replay.out;
    EXPECT_NE(replay.out.find("minute=2 "), std::string::npos) << replay.out;
}

TEST_F(ReplayRun, ARecordOfOtherContentIsRefused) {
    ASSERT_EQ(RunGame("--headless --seconds 3 --seed 1 --record '" + record + "'").exitCode, 0);
    outpost::testing::ContentCopy copy("outpost-replay-other-content");
    // One changed number is enough to make it other content: the record was made on the shipped
    // files, and the replay is pointed at a copy whose maximum health is 301.
    copy.Edit("game.json", [](Json& j) { j["player"]["maxHealth"] = 301; });
    const auto replay = RunGame("--replay '" + record + "' --content '" + copy.dir().string() + "'");
    EXPECT_EQ(replay.exitCode, engine::kExitBadInput);
    EXPECT_NE(replay.err.find("was recorded with other content"), std::string::npos) << replay.err;
    EXPECT_TRUE(replay.out.empty()) << replay.out;
}

TEST_F(ReplayRun, ADamagedRecordIsRefusedNamingTheFault) {
    ASSERT_EQ(RunGame("--headless --seconds 3 --seed 1 --record '" + record + "'").exitCode, 0);
    // Cuts the last 9 bytes off a good record and leaves its beginning intact. The file has to be
    // longer than that, since the subtraction is unsigned.
    std::filesystem::resize_file(record, std::filesystem::file_size(record) - 9);
    const auto replay = RunGame("--replay '" + record + "'");
    EXPECT_EQ(replay.exitCode, engine::kExitBadInput);
    EXPECT_NE(replay.err.find("run.rec: is not a record of a run: "), std::string::npos) << replay.err;
}

// No record is written here: the message expected is about the extra --seed option, not about the
// file.
TEST_F(ReplayRun, AReplayTakesNoSeedOrInputOfItsOwn) {
    const auto replay = RunGame("--replay '" + record + "' --seed 3");
    EXPECT_EQ(replay.exitCode, engine::kExitBadInput);
    EXPECT_NE(replay.err.find("--replay takes its seed"), std::string::npos) << replay.err;
}

TEST_F(ReplayRun, ARecordThatCannotBeWrittenIsExitCode4) {
    // The folders "no" and "such" are not created, so the record has no place to be written to.
    const auto run = RunGame("--headless --seconds 1 --seed 1 --record '" + (dir.path() / "no" / "such" / "r.rec").string() + "'");
    // A record that fails to be written shares its exit code with a failed screenshot, which keeps
    // it apart from bad input.
    EXPECT_EQ(run.exitCode, engine::kExitScreenshotFailed);
    EXPECT_NE(run.err.find("the record could not be written"), std::string::npos) << run.err;
}

}  // namespace
