// The frame-time flags of headless runs, through the game executable as a developer types them.
#include <gtest/gtest.h>

#include <string>

#include "support/game_run.h"

namespace {

using outpost::testing::CombinedRun;
using outpost::testing::GameRun;
using outpost::testing::HashOf;
using outpost::testing::RunCombined;
using outpost::testing::RunGame;

// Checks the flags from refusal to effect: bad values must end the run with one line naming the
// flag, the help must list them, and good values must shape a run repeatably. The refusals and the
// help are read with both streams as one text, the played runs by their hash and summary. The
// limits show across the tests: a hitch of 0.5 is refused here, while 0.3 is played in the last
// one.
TEST(FrameFlags, BadValuesAreOneLineAndExitTwo) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--headless --seconds 1 --fps 0", "--fps"},
        {"--headless --seconds 1 --fps 5000", "--fps"},
        {"--headless --seconds 1 --fps abc", "--fps"},
        {"--headless --seconds 1 --jitter 0.95", "--jitter"},
        {"--headless --seconds 1 --jitter -0.1", "--jitter"},
        {"--headless --seconds 1 --hitch 0.5", "--hitch"},
        {"--headless --seconds 1 --hitch", "--hitch needs a value"},
        {"--seconds 1 --fps 30", "need --headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CombinedRun r = RunCombined(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // The first newline must also be the last character. Empty output would pass this line, as
        // both sides would be npos, but the search above has failed by then.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
    }
}

TEST(FrameFlags, HelpListsThem) {
    const CombinedRun r = RunCombined("--help");
    for (const char* flag : {"--fps N", "--jitter F", "--hitch S"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST(FrameFlags, TheSameSeedAndFlagsGiveTheSameHashAndOtherFlagsAnother) {
    // Each run keeps its save in a folder of its own.
    const std::string base = "--headless --seconds 30 --seed 4 --autoplay";
    const GameRun a = RunGame(base + " --fps 45 --jitter 0.5 --hitch 0.3");
    const GameRun b = RunGame(base + " --fps 45 --jitter 0.5 --hitch 0.3");
    const GameRun c = RunGame(base + " --fps 45 --jitter 0.4 --hitch 0.3");
    const GameRun lab = RunGame(base), labAgain = RunGame(base + " --fps 60");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    // Two empty hashes would compare equal, so the hash must be there before the comparisons mean
    // anything.
    EXPECT_FALSE(HashOf(a.out).empty()) << a.out;
    EXPECT_EQ(HashOf(a.out), HashOf(b.out));
    // Only the jitter differs, 0.4 against 0.5.
    EXPECT_NE(HashOf(a.out), HashOf(c.out));
    EXPECT_EQ(HashOf(lab.out), HashOf(labAgain.out)) << "60 frames a second is the lab's own pace";
    // 30 seconds at 60 frames each make 1800; the trailing space keeps a longer number from
    // matching.
    EXPECT_NE(lab.out.find("frames=1800 "), std::string::npos) << lab.out;
}

}  // namespace
