// A real-window run on the real clock, recorded, replays without a window to that run's exact
// final state: the record holds the length of every frame the window drew and the input the game
// read in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gui_test_support.h"
#include "support/game_run.h"
#include "support/test_data_dir.h"

namespace {

using outpost::testing::HashOf;
using outpost::testing::RunGame;

TEST(ReplayWindow, ATwentySecondWindowRunReplaysToItsExactState) {
    GUI_REQUIRE_GPU();
    outpost::testing::TestDataDir dir("outpost-replay-window");
    const std::string record = (dir.path() / "window.rec").string();
    // A display of its own: the window pauses the game while it has no focus, and other gui tests'
    // windows on a shared display would take it.
    const std::string display =
        std::system("command -v xvfb-run >/dev/null 2>&1") == 0 ? "xvfb-run -a -s '-screen 0 1280x1280x24'" : "";
    const auto run = RunGame("--seconds 20 --autoplay --record '" + record + "'", display);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_FALSE(HashOf(run.out).empty()) << run.out;
    const auto replay = RunGame("--replay '" + record + "'");
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(HashOf(replay.out), HashOf(run.out)) << "window: " << run.out << "replay: " << replay.out;
}

}  // namespace
