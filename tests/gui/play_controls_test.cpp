// What the window does between the player and the game: the real clock's frames, the pause and its
// panel, and input that never sticks across a pause. No display needed: the controls take the
// window's events as plain calls.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/audio/audio.h"
#include "platform/audio/audio_output.h"
#include "platform/storage.h"
#include "render/play_controls.h"
#include "support/test_data_dir.h"

namespace outpost::render {
namespace {

using namespace std::chrono_literals;
using Clock = PlayControls::Clock;

// When the button is missing the point returned lies outside the screen, so the press that follows
// cannot land on another button by chance.
engine::Vector2 CentreOf(const PausePanel& panel, PausePanel::Action action) {
    for (const auto& b : panel.buttons())
        if (b.action == action) return {b.rect.x + 0.5f * b.rect.z, b.rect.y + 0.5f * b.rect.w};
    ADD_FAILURE() << "no such button";
    return {-1, -1};
}

// The times are made up from t0 and passed in, so nothing sleeps and every expected frame length
// follows from the gaps between calls.
TEST(PlayControls, TheClockStartsAtTheFirstFrameAndAPauseIsNotPlayed) {
    PlayControls c;
    const Clock::time_point t0 = Clock::now();
    // However long the window took to open, the first frame is one period.
    EXPECT_FLOAT_EQ(*c.BeginFrame(t0 + 300ms, 60), 1.0f / 60.0f);
    // Later frames last as long as the gap since the previous call: 320 - 300 gives 20 ms here,
    // and 353 - 320 gives 33 ms next, neither rounded to the 60 Hz period.
    EXPECT_NEAR(*c.BeginFrame(t0 + 320ms, 60), 0.020f, 1e-5f);
    EXPECT_NEAR(*c.BeginFrame(t0 + 353ms, 60), 0.033f, 1e-5f) << "a slow frame is played as it was";
    c.Pause();
    // While paused there is no frame length at all, which tells the caller to step nothing; it
    // must be tested before it is dereferenced.
    EXPECT_FALSE(c.BeginFrame(t0 + 400ms, 60));
    EXPECT_FALSE(c.BeginFrame(t0 + 20s, 60));
    c.Resume();
    // Resuming starts the clock afresh. Measured from the last played frame at 353 ms, this one
    // would last over 20 seconds; instead it is one period at the 30 Hz now passed.
    EXPECT_FLOAT_EQ(*c.BeginFrame(t0 + 21s, 30), 1.0f / 30.0f) << "twenty seconds of pause are not one long frame";
    EXPECT_NEAR(*c.BeginFrame(t0 + 21s + 10ms, 30), 0.010f, 1e-5f);
}

TEST(PlayControls, EachWayOfLeavingPausesAndReleasesWhatWasHeld) {
    struct Case {
        const char* what;
        void (*leave)(PlayControls&);
    };
    const Case cases[] = {
        {"focus lost or minimised", [](PlayControls& c) { c.Leave(); }},
        {"Escape or P", [](PlayControls& c) { c.PauseKey(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PlayControls c;
        c.SetScreenSize(720, 1280);
        // A press and a 100 pixel drag hold the joystick while A is held as well, so leaving has
        // to release two separate sources of steering.
        c.PointerDown({360, 300});
        c.PointerMove({460, 300});
        c.Key(engine::KeyCode::A, true);
        ASSERT_TRUE(c.input().joystick().active());
        k.leave(c);
        EXPECT_TRUE(c.paused());
        EXPECT_FALSE(c.input().joystick().active());
        engine::InputState state;
        c.input().Sample(0.0, state);
        EXPECT_EQ(state.horizontal, 0.0f);
        EXPECT_FALSE(state.held.test(static_cast<int>(engine::KeyCode::A)));
        // While paused a press is for the panel, never the joystick, and keys do not steer.
        c.PointerDown({10, 10});
        c.Key(engine::KeyCode::D, true);
        EXPECT_FALSE(c.input().joystick().active());
        c.input().Sample(0.0, state);
        EXPECT_EQ(state.horizontal, 0.0f);
    }
    PlayControls c;
    c.PauseKey();
    c.PauseKey();
    EXPECT_FALSE(c.paused()) << "the pause key also resumes";
}

TEST(PlayControls, ThePanelsButtonsResumeRestartAndQuit) {
    PlayControls c;
    c.SetScreenSize(720, 1280);
    c.Pause();
    // The buttons act on the press itself, so no PointerUp is needed before the result is read.
    c.PointerDown(CentreOf(c.panel(), PausePanel::Action::Resume));
    EXPECT_FALSE(c.paused());
    EXPECT_FALSE(c.TakeRestart());

    c.Pause();
    c.PointerDown(CentreOf(c.panel(), PausePanel::Action::Restart));
    EXPECT_FALSE(c.paused());
    // Restart closes the panel and leaves a request behind. Taking the request clears it, so one
    // press cannot restart the level twice.
    EXPECT_TRUE(c.TakeRestart());
    EXPECT_FALSE(c.TakeRestart()) << "taken once";

    c.Pause();
    // Close to the bottom-left corner, as y grows upwards, and clear of the buttons.
    c.PointerDown({2, 2});
    EXPECT_TRUE(c.paused()) << "a press beside the buttons does nothing";
    c.PointerDown(CentreOf(c.panel(), PausePanel::Action::Quit));
    EXPECT_TRUE(c.TakeQuit());

    // Built with false, the panel offers no Quit.
    PlayControls page(false);
    for (const auto& b : page.panel().buttons())
        EXPECT_NE(b.action, PausePanel::Action::Quit) << "a browser tab is not quit";
}

TEST(PausePanel, ButtonsAreThumbSizedAndInsideEveryScreen) {
    struct Size {
        int w, h;
    };
    // The tightest case is 640x360: four buttons of at least 56 pixels take 224 of the 360,
    // leaving at most 136 for gaps and margins.
    for (const Size s : {Size{720, 1280}, Size{360, 640}, Size{1280, 720}, Size{1080, 2400}, Size{640, 360}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        PausePanel panel;
        panel.Layout(s.w, s.h);
        ASSERT_EQ(panel.buttons().size(), 4u);  // Resume, Restart level, Settings, Quit
        // Points into the panel's own list, so it holds only while the panel is not laid out again
        // within the loop.
        const PausePanel::Button* above = nullptr;
        for (const auto& b : panel.buttons()) {
            EXPECT_GE(b.rect.x, 0.0f);
            EXPECT_GE(b.rect.y, 0.0f);
            EXPECT_LE(b.rect.x + b.rect.z, static_cast<float>(s.w));
            EXPECT_LE(b.rect.y + b.rect.w, static_cast<float>(s.h));
            if (s.w == 720 && s.h == 1280) {
                EXPECT_GE(b.rect.w, 88.0f) << b.label;
            }
            EXPECT_GE(b.rect.w, 56.0f) << b.label;
            if (above) {
                // With y growing upwards and the list running from top to bottom, each button's
                // top edge may at most touch the bottom edge of the one before.
                EXPECT_LE(b.rect.y + b.rect.w, above->rect.y) << b.label << " lies on " << above->label;
            }
            above = &b;
        }
    }
}

}  // namespace
}  // namespace outpost::render
