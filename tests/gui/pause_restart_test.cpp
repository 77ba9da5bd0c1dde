// The pause panel's "Restart level" in the real window on the real clock, in every phase of a level
// a player can press it in: the level built again is the one being played, and it is built once.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "capture/fucking_flag.h"
#include "capture/win_trigger.h"
#include "content/content_registry.h"
#include "core/global_var.h"
#include "core/level_manager.h"
#include "gui_test_support.h"
#include "player/player_controller.h"
#include "player/player_health.h"
#include "render/pause_panel.h"
#include "render/play_controls.h"
#include "render/render_app.h"
#include "scene/scene_builder.h"
#include "session/game_session.h"
#include "support/shipped_game.h"
#include "units/enemy_soldier.h"
#include "units/units_manager.h"
#include "support/case_printing.h"

namespace {

using outpost::render::PausePanel;
using outpost::render::PlayControls;

// The rect holds x, y, width and height, so the centre is the corner plus half of each size. A
// missing button records a failure without stopping the caller, which then gets the corner point.
engine::Vector2 CentreOf(const PausePanel& panel, PausePanel::Action action) {
    for (const auto& b : panel.buttons())
        if (b.action == action) return {b.rect.x + 0.5f * b.rect.z, b.rect.y + 0.5f * b.rect.w};
    ADD_FAILURE() << "no such button";
    return {0, 0};
}

// Battle and AfterFall skip the killing of the enemies; the other three share it, and
// CaptureRunning and Banner go on from there into the capture.
enum class Phase { Battle, WonBeforeCapture, CaptureRunning, Banner, AfterFall };

OUTPOST_PRINT_CASES_BY_NAME()

struct Case {
    Phase phase;
    const char* name;
};

class PauseRestart : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override { GUI_REQUIRE_GPU(); }
};

TEST_P(PauseRestart, RebuildsTheLevelBeingPlayedOnce) {
    const Case c = GetParam();
    outpost::testing::ShippedGame game(5, "outpost-pause-restart");
    auto& session = game.session;
    ASSERT_TRUE(session);
    auto& scene = session->scene();
    ASSERT_TRUE(scene.levelManager && scene.player && scene.flag);
    session->StepSeconds(7.0);  // past the intro: the player has control
    // Remembered because a win moves GlobalVar::level on while this level is still being played:
    // after the kills the index reads 1, but a restart must bring back level 0.
    const std::int32_t played = scene.levelManager->playedLevel;
    ASSERT_EQ(played, 0);

    // Bring the level to the phase, as play would.
    if (c.phase != Phase::Battle && c.phase != Phase::AfterFall) {
        outpost::testing::ShippedGame::KillEveryEnemy();
        session->StepSeconds(0.5);
        ASSERT_EQ(outpost::GlobalVar::level, 1) << "the win advanced the index";
    }
    // Both phases start the capture by putting the player on the win trigger. They differ only in
    // how long it then runs, 1 second or 5.5, and the player must still be without control at
    // either point.
    if (c.phase == Phase::CaptureRunning || c.phase == Phase::Banner) {
        ASSERT_TRUE(scene.flag->winTrigger);
        scene.player->Teleporting(scene.flag->winTrigger->transform().position());
        session->StepSeconds(c.phase == Phase::Banner ? 5.5 : 1.0);
        ASSERT_FALSE(scene.player->canControl) << "the capture runs";
    }
    if (c.phase == Phase::AfterFall) {
        ASSERT_TRUE(scene.player->playerHealth);
        scene.player->playerHealth->Damage(1000000);
        session->StepSeconds(1.0);
        ASSERT_TRUE(scene.player->playerHealth->isDead);
    }
    // Counted after the phase is set up, so builds made on the way there do not weigh in the
    // comparisons below.
    const std::int32_t buildsBefore = scene.levelManager->builds;

    // The player pauses and presses "Restart level" in the window; then plays on for longer than a
    // fall's rebuild and a capture's closing wait take.
    enum class Step { Pause, Press, Playing } step = Step::Pause;
    double afterRestart = 0.0;
    // Stays -1 if the press is never reached, so the comparison with buildsBefore fails instead of
    // passing unnoticed.
    std::int32_t buildsAtPress = -1;
    outpost::render::RenderOptions options;
    outpost::render::WindowCallbacks callbacks;
    callbacks.beforeFrame = [&](PlayControls& controls) {
        // Each call takes one step: the first pauses, a later one presses. The panel is thus up
        // across a frame before the press, and a build made in that time would show in
        // buildsAtPress.
        if (step == Step::Pause) {
            controls.Pause();
            step = Step::Press;
        } else if (step == Step::Press) {
            buildsAtPress = scene.levelManager->builds;
            const engine::Vector2 at = CentreOf(controls.panel(), PausePanel::Action::Restart);
            controls.PointerDown(at);
            controls.PointerUp();
            step = Step::Playing;
        } else if (controls.paused()) {
            controls.Resume();  // another window took the focus; the player comes back
        }
    };
    // The test restarts the level only through this callback, so a press that misses the button
    // leaves the build count unchanged and fails the check for one more build.
    callbacks.restartLevel = [&] { session->RestartLevel(); };
    callbacks.stepFrame = [&](float seconds) {
        session->StepFrame(seconds);
        // Game seconds count only after the press, so the sum stays 0 and the window keeps running
        // until then. Once it reaches 7.5, the false returned here ends the run.
        if (step == Step::Playing) afterRestart += seconds;
        return afterRestart < 7.5;
    };
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(outpost::render::RunWindow(session->world(), options, callbacks), 0);
    // Checked only after RunWindow has returned: it catches a slow run but cannot break off one
    // that hangs.
    ASSERT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 60.0);

    EXPECT_EQ(buildsAtPress, buildsBefore) << "nothing was built while the panel was up";
    // An exact count catches both a restart that did nothing and a second build, such as a fall's
    // own delayed rebuild still firing after the restart.
    EXPECT_EQ(scene.levelManager->builds, buildsBefore + 1) << "one build, and no other after it";
    EXPECT_EQ(scene.levelManager->playedLevel, played) << "the level being played, not the next";
    EXPECT_EQ(outpost::GlobalVar::level, played);
    EXPECT_FALSE(scene.player->playerHealth->isDead);
    EXPECT_TRUE(scene.player->canControl) << "the new attempt's intro gave the player control";
    EXPECT_FALSE(scene.flag->winParent && scene.flag->winParent->activeInHierarchy()) << "the win zone is closed again";
}

// GoogleTest makes the names part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(EveryPhase, PauseRestart,
                         ::testing::Values(Case{Phase::Battle, "Battle"},
                                           Case{Phase::WonBeforeCapture, "WonBeforeCapture"},
                                           Case{Phase::CaptureRunning, "CaptureRunning"}, Case{Phase::Banner, "Banner"},
                                           Case{Phase::AfterFall, "WithinThreeSecondsOfAFall"}),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
