// --record and --replay through the game executable: a headless run on jittered, hitching frames
// replays to the same final state; a record made on other content, or a damaged one, is refused
// with one clear line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>

#include "platform/exit_code.h"
#include "support/content_copy.h"
#include "support/game_run.h"
#include "support/test_data_dir.h"
#include "support/case_printing.h"

namespace {

using outpost::testing::HashOf;
using outpost::testing::RunGame;
using Json = nlohmann::json;

// Each test gets a data folder and a record path of its own. The game is started anew for every
// command, so the record file is what carries a run over to its replay.
class ReplayRun : public ::testing::Test {
  protected:
    outpost::testing::TestDataDir dir{"outpost-replay-run"};
    // Must stay declared after dir: members are initialised in that order, and this one reads
    // dir's path. It only names the file, and nothing stands there until a run writes it.
    std::string record = (dir.path() / "run.rec").string();
};

TEST_F(ReplayRun, AJitteredAutoplayRunReplaysToItsFinalStateAndMinutes) {
    // 150 seconds go past the second full minute, so the replay has both a minute=1 and a minute=2
    // line to print; under 120 seconds the second check below would fail.
    const auto run = RunGame(
        "--headless --seconds 150 --seed 8 --autoplay --fps 40 --jitter 0.6 --hitch 0.3 --record '" + record + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Two empty hashes would compare equal further down, so the run must first be shown to have
    // printed one.
    ASSERT_FALSE(HashOf(run.out).empty()) << run.out;
    const auto replay = RunGame("--replay '" + record + "' --minute-hashes");
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(HashOf(replay.out), HashOf(run.out)) << run.out << replay.out;
    // The space after the number keeps a line such as minute=10 from passing for minute 1.
    EXPECT_NE(replay.out.find("minute=1 "), std::string::npos) << replay.out;
    EXPECT_NE(replay.out.find("minute=2 "), std::string::npos) << replay.out;
}

TEST_F(ReplayRun, ARecordOfOtherContentIsRefused) {
    ASSERT_EQ(RunGame("--headless --seconds 3 --seed 1 --record '" + record + "'").exitCode, 0);
    outpost::testing::ContentCopy copy("outpost-replay-other-content");
    // A single number in one file differs, which must be enough for the record to be turned away.
    copy.Edit("game.json", [](Json& j) { j["player"]["maxHealth"] = 301; });
    const auto replay = RunGame("--replay '" + record + "' --content '" + copy.dir().string() + "'");
    EXPECT_EQ(replay.exitCode, engine::kExitBadInput);
    EXPECT_NE(replay.err.find("was recorded with other content"), std::string::npos) << replay.err;
    EXPECT_TRUE(replay.out.empty()) << replay.out;
}

TEST_F(ReplayRun, ADamagedRecordIsRefusedNamingTheFault) {
    ASSERT_EQ(RunGame("--headless --seconds 3 --seed 1 --record '" + record + "'").exitCode, 0);
    // Cuts the last 9 bytes and leaves the beginning whole, so the file still starts like a
    // record. The subtraction is unsigned and relies on the record being at least 9 bytes long.
    std::filesystem::resize_file(record, std::filesystem::file_size(record) - 9);
    const auto replay = RunGame("--replay '" + record + "'");
    EXPECT_EQ(replay.exitCode, engine::kExitBadInput);
    EXPECT_NE(replay.err.find("run.rec: is not a record of a run: "), std::string::npos) << replay.err;
}

TEST_F(ReplayRun, AReplayTakesNoSeedOrInputOfItsOwn) {
    // No record has been made in this test, so the message checked below shows that the clash of
    // options is reported, not the absent file.
    const auto replay = RunGame("--replay '" + record + "' --seed 3");
    EXPECT_EQ(replay.exitCode, engine::kExitBadInput);
    EXPECT_NE(replay.err.find("--replay takes its seed"), std::string::npos) << replay.err;
}

TEST_F(ReplayRun, ARecordThatCannotBeWrittenIsExitCode4) {
    // The folders "no" and "no/such" do not exist, so the file cannot be created.
    const auto run =
        RunGame("--headless --seconds 1 --seed 1 --record '" + (dir.path() / "no" / "such" / "r.rec").string() + "'");
    // A record that cannot be written shares its exit code with a failed screenshot, hence the
    // constant's name.
    EXPECT_EQ(run.exitCode, engine::kExitScreenshotFailed);
    EXPECT_NE(run.err.find("the record could not be written"), std::string::npos) << run.err;
}

// What stands at the --record path: a record replaces only a regular file of its own; a pipe,
// a device, a folder or a link is left as it is and the run is refused before it starts (exit 4).
OUTPOST_PRINT_CASES_BY_NAME()

struct RecordTarget {
    const char* name;
    // Puts the case's object at the path before the run starts; it does nothing where the path is
    // to be empty.
    std::function<void(const std::filesystem::path&)> plant;
    int exitCode;
    // Also picks the branch of the test: set means refused, nullptr means written and replayable.
    const char* why;  // part of the refusal, nullptr when the record is written
    // Called only when why is set, so rows whose record is written may leave it empty; calling an
    // empty std::function throws.
    std::function<bool(const std::filesystem::path&)> leftAsItWas;
};

class RecordTargetRun : public ::testing::TestWithParam<RecordTarget> {};

TEST_P(RecordTargetRun, OnlyARegularFileIsReplaced) {
    const RecordTarget& c = GetParam();
    outpost::testing::TestDataDir dir("outpost-record-target");
    const std::filesystem::path target = dir.path() / "run.rec";
    // A failed ASSERT inside plant returns from plant alone: the failure is recorded, but the run
    // below still starts.
    c.plant(target);
    const auto run = RunGame("--headless --seconds 2 --seed 1 --record '" + target.string() + "'");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // Opening a FIFO for writing normally waits for a reader, so a run that opened the target
    // before checking its kind could hang here.
    EXPECT_LT(run.seconds, 10.0);
    if (c.why) {
        EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << "refused before it plays: " << run.out;
        EXPECT_TRUE(c.leftAsItWas(target));
    } else {
        // symlink_status does not follow links, so a link to a regular file would not pass.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
        // The leftover "old" is a regular file too; only a successful replay proves that a real
        // record took its place.
        EXPECT_EQ(RunGame("--replay '" + target.string() + "'").exitCode, 0);
    }
}

// The first two rows expect a written record, the other three a refusal. For the link, is_symlink
// looks at the link itself and not at the device behind it.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordTargetRun,
    ::testing::Values(
        RecordTarget{"Nothing", [](const std::filesystem::path&) {}, 0, nullptr, nullptr},
        RecordTarget{"AnOldRecord", [](const std::filesystem::path& p) { std::ofstream(p) << "old"; }, 0, nullptr,
                     nullptr},
        RecordTarget{"Fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
                     engine::kExitScreenshotFailed, "is a named pipe (FIFO), not a regular file",
                     [](const std::filesystem::path& p) { return std::filesystem::is_fifo(p); }},
        RecordTarget{"LinkToADevice",
                     [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/null", p); },
                     engine::kExitScreenshotFailed, "is a symbolic link",
                     [](const std::filesystem::path& p) { return std::filesystem::is_symlink(p); }},
        RecordTarget{"Folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
                     engine::kExitScreenshotFailed, "is a folder",
                     [](const std::filesystem::path& p) { return std::filesystem::is_directory(p); }}),
    [](const ::testing::TestParamInfo<RecordTarget>& i) { return std::string(i.param.name); });

// A run that could outgrow what a record holds is refused at its start with the limit, instead of
// playing for a minute and then losing its record.
struct LongRun {
    const char* name;
    // Goes into the command line between the seed and --record.
    const char* flags;
    bool refused;
};

class LongRecordedRun : public ::testing::TestWithParam<LongRun> {};

TEST_P(LongRecordedRun, IsRefusedAtTheStartWhenItsRecordCouldNotHoldIt) {
    outpost::testing::TestDataDir dir("outpost-long-record");
    const std::filesystem::path target = dir.path() / "run.rec";
    const auto run =
        RunGame(std::string("--headless --seed 1 ") + GetParam().flags + " --record '" + target.string() + "'");
    if (GetParam().refused) {
        EXPECT_EQ(run.exitCode, engine::kExitScreenshotFailed) << run.err;
        // The limit is 64 MiB: 64 * 1024 * 1024 = 67108864.
        EXPECT_NE(run.err.find("does not fit in one record, which holds at most 67108864 bytes"), std::string::npos)
            << run.err;
        EXPECT_LT(run.seconds, 10.0) << "refused before it plays";
        // A refusal leaves nothing at the path, not even a dangling link, which a plain exists
        // would miss.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
    } else {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(std::filesystem::is_regular_file(target));
    }
}

// A day at 60 frames a second is 5,184,000 frames, and 5000 s at 1000 is 5,000,000. The jittered
// row has only 2,400,000 at its nominal rate and must still be refused, so the nominal rate alone
// cannot decide. The last row, nominally 30,000 frames, guards against refusing every fast or
// jittered run.
INSTANTIATE_TEST_SUITE_P(Table, LongRecordedRun,
                         ::testing::Values(LongRun{"ADayAtSixtyFrames", "--seconds 86400", true},
                                           LongRun{"AThousandFramesASecond", "--seconds 5000 --fps 1000", true},
                                           LongRun{"JitterCountsItsShortestFrames", "--seconds 40000 --jitter 0.5",
                                                   true},
                                           LongRun{"AShortFastRun", "--seconds 30 --fps 1000 --jitter 0.9", false}),
                         [](const ::testing::TestParamInfo<LongRun>& i) { return std::string(i.param.name); });

// --audio-out with --replay: the replayed run's mix, the same file the run itself wrote, frame for
// frame, whatever its frames' lengths were.
struct ReplayedMix {
    const char* name;
    // Extra frame options for the recorded run; empty leaves its frames at the default.
    const char* profile;
};

class ReplayAudioOut : public ::testing::TestWithParam<ReplayedMix> {};

TEST_P(ReplayAudioOut, IsTheRecordedRunsMix) {
    outpost::testing::TestDataDir dir("outpost-replay-audio");
    const std::string record = (dir.path() / "run.rec").string();
    const std::string played = (dir.path() / "played.wav").string(), replayed = (dir.path() / "replayed.wav").string();
    // One run writes both the record and the mix, so the two files describe the same play.
    const auto run = RunGame(std::string("--headless --seconds 25 --seed 3 --autoplay ") + GetParam().profile +
                             " --record '" + record + "' --audio-out '" + played + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The profile is not passed again: the frame lengths have to come from the record.
    const auto replay = RunGame("--replay '" + record + "' --headless --audio-out '" + replayed + "'");
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    // Checked before the sound, so a failure tells a replay that played differently from one that
    // only mixed differently.
    EXPECT_EQ(HashOf(replay.out), HashOf(run.out));
    const std::string a = outpost::testing::ReadAll(played), b = outpost::testing::ReadAll(replayed);
    // 25 s * 48000 frames * 4 bytes is 4,800,000 bytes, and nine tenths of that is 4,320,000. The
    // bound also keeps two empty files from passing as equal below.
    EXPECT_GT(a.size(), 25u * 48000u * 4u * 9u / 10u) << "about 25 s of 48 kHz 16-bit stereo";
    // Compared as a bool, so a failure prints the two sizes and not megabytes of samples.
    EXPECT_TRUE(a == b) << "the replay's mix differs (" << a.size() << " against " << b.size() << " bytes)";
}

INSTANTIATE_TEST_SUITE_P(Table, ReplayAudioOut,
                         ::testing::Values(ReplayedMix{"SixtyFrames", ""},
                                           ReplayedMix{"JitteredAndHitching", "--fps 45 --jitter 0.5 --hitch 0.25"}),
                         [](const ::testing::TestParamInfo<ReplayedMix>& i) { return std::string(i.param.name); });

}  // namespace
