// The settings reached from the pause panel: thumb-sized controls inside every phone screen, each
// control changing and keeping its setting, the sound button and M agreeing, and the panel's
// values read back from the preferences in a new run.
#include <gtest/gtest.h>

#include <set>

#include "content/content_registry.h"
#include "gui_test_support.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/battery_saver.h"
#include "platform/screen_shake_setting.h"
#include "platform/storage.h"
#include "platform/vibration.h"
#include "render/play_controls.h"
#include "session/game_session.h"
#include "support/test_data_dir.h"
#include "scene/game_registry.h"

namespace outpost::render {
namespace {

// Rectangles hold x and y in their first two parts, width in z and height in w, so {10, 20, 100,
// 40} has its centre at (60, 40).
engine::Vector2 Centre(engine::Vector4 r) { return {r.x + 0.5f * r.z, r.y + 0.5f * r.w}; }

// A missing button records a failure but does not end the test, so the caller still gets a point:
// (-1, -1), outside the screen.
engine::Vector2 PauseButton(const PlayControls& c, PausePanel::Action action) {
    for (const auto& b : c.panel().buttons())
        if (b.action == action) return Centre(b.rect);
    ADD_FAILURE() << "no such pause button";
    return {-1, -1};
}

// Null means the panel has no such control, which the layout test uses to check that Vibration is
// absent. The pointer leads into the panel's own list, so look it up afresh for each press rather
// than holding it across a change.
const SettingsPanel::Control* ControlOf(const SettingsPanel& panel, SettingsPanel::Action action) {
    for (const auto& c : panel.controls())
        if (c.action == action) return &c;
    return nullptr;
}

// Taps the control's centre through PlayControls, so a press takes the whole route from pointer to
// setting instead of calling the panel directly.
void Press(PlayControls& c, SettingsPanel::Action action) {
    const SettingsPanel::Control* control = ControlOf(c.panel().settings(), action);
    // A fatal assertion leaves only this function: it guards the dereference below, while the
    // calling test carries on.
    ASSERT_NE(control, nullptr);
    c.PointerDown(Centre(control->rect));
    c.PointerUp();
}

// The comparisons are strict, so rectangles that merely touch do not overlap: {0, 0, 10, 10} and
// {10, 0, 10, 10} fail on 10 < 10.
bool Overlap(engine::Vector4 a, engine::Vector4 b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST(SettingsPanel, ControlsAreThumbSizedApartAndInsideEveryScreen) {
    struct Size {
        int w, h;
    };
    // Vibration support adds a ninth control, so every screen must fit both layouts.
    for (const bool vibration : {false, true}) {
        for (const Size s : {Size{360, 640}, Size{640, 360}, Size{720, 1280}, Size{1280, 720}, Size{1080, 2400}}) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + (vibration ? " with vibration" : ""));
            SettingsPanel panel;
            SettingsPanel::State state;
            state.vibrationSupported = vibration;
            // The state goes in before Layout, so the rectangles checked below belong to the right
            // set of controls.
            panel.SetState(state);
            panel.Layout(s.w, s.h);
            // Effects - +, Music - +, Sound, Screen shake, Battery saver, Back, and Vibration where
            // supported.
            ASSERT_EQ(panel.controls().size(), vibration ? 9u : 8u);
            // The count alone would not show which control came or went.
            EXPECT_EQ(ControlOf(panel, SettingsPanel::Action::Vibration) != nullptr, vibration);
            // 88 pixels at 720 across, as much of the short side on any other screen.
            const float least = 88.0f * static_cast<float>(std::min(s.w, s.h)) / 720.0f;
            // Captions join the controls for the bounds and overlap checks but not for the size
            // check, since they are not pressed. Controls come first, so with nine of them index 9
            // in a failure message is the first caption.
            std::vector<engine::Vector4> rects;
            for (const auto& c : panel.controls()) rects.push_back(c.rect);
            for (const auto& c : panel.captions()) rects.push_back(c.rect);
            for (std::size_t i = 0; i < rects.size(); ++i) {
                const engine::Vector4 r = rects[i];
                EXPECT_GE(r.x, 0.0f);
                EXPECT_GE(r.y, 0.0f);
                EXPECT_LE(r.x + r.z, static_cast<float>(s.w));
                EXPECT_LE(r.y + r.w, static_cast<float>(s.h));
                // Starting from j below i compares each pair once and never a rectangle with
                // itself.
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(Overlap(r, rects[j])) << "targets " << i << " and " << j;
            }
            // The least size follows the short side: 44 pixels at 360x640, 88 at 1280x720 and 132
            // at 1080x2400.
            for (const auto& c : panel.controls()) {
                EXPECT_GE(c.rect.z, least) << c.name;
                EXPECT_GE(c.rect.w, least) << c.name;
            }
        }
    }
}

TEST(SettingsPanel, EachControlChangesItsSettingKeepsItAndMAgrees) {
    testing::TestDataDir data("outpost-settings-panel");
    engine::Audio::Start(engine::AudioSettings{}, nullptr);
    int pulses = 0;
    // The hook counts as the motor, so it must be set before the panel's state is read for
    // vibration support. It captures a local by reference and has to be cleared before the test
    // ends.
    engine::Vibration::SetHook([&](int) { ++pulses; });
    PlayControls c(false);
    c.SetScreenSize(720, 1280);
    c.Pause();
    c.PointerDown(PauseButton(c, PausePanel::Action::Settings));
    c.PointerUp();
    ASSERT_TRUE(c.panel().settingsOpen());
    // A copy taken before any press, so these checks see the defaults of an empty data directory.
    const SettingsPanel::State fresh = c.panel().settings().state();
    EXPECT_EQ(fresh.effectsVolume, engine::Audio::DefaultEffectsVolume);
    EXPECT_EQ(fresh.musicVolume, engine::Audio::DefaultMusicVolume);
    EXPECT_TRUE(fresh.vibrationSupported);

    using A = SettingsPanel::Action;
    Press(c, A::EffectsUp);  // already at the top: stays at 100
    // Each press moves the volume by 10, so three take effects from 100 to 70.
    for (int i = 0; i < 3; ++i) Press(c, A::EffectsDown);
    // Twelve steps of 10 exceed the whole range, so music reaches 0 wherever it began, and the
    // single step up must then give exactly 10.
    for (int i = 0; i < 12; ++i) Press(c, A::MusicDown);  // past the bottom: stays at 0
    Press(c, A::MusicUp);
    Press(c, A::Vibration);
    Press(c, A::ScreenShake);
    Press(c, A::BatterySaver);
    Press(c, A::Sound);
    const SettingsPanel::State now = c.panel().settings().state();
    EXPECT_EQ(now.effectsVolume, 70);
    EXPECT_EQ(now.musicVolume, 10);
    EXPECT_FALSE(now.vibration);
    EXPECT_FALSE(now.screenShake);
    EXPECT_TRUE(now.batterySaver);
    EXPECT_TRUE(now.muted);
    EXPECT_EQ(pulses, 0) << "switched off, the motor stays still";
    // The mixer works from 0 to 1, so 70 becomes 0.7. Reading it shows that the press reached the
    // running sound and not just the panel.
    EXPECT_FLOAT_EQ(engine::Audio::mixer()->effectsVolume(), 0.7f);
    EXPECT_FLOAT_EQ(engine::Audio::mixer()->musicVolume(), 0.1f);
    EXPECT_EQ(engine::BatterySaver::MaxFrameRate(60), 30);

    // M while the settings show: the sound button follows.
    c.Key(engine::KeyCode::M, true);
    // The release must not toggle again, or the sound would be back to muted.
    c.Key(engine::KeyCode::M, false);
    EXPECT_FALSE(c.panel().settings().state().muted);
    EXPECT_FALSE(engine::Audio::muted());

    Press(c, A::Back);
    EXPECT_FALSE(c.panel().settingsOpen());
    EXPECT_TRUE(c.paused()) << "Back returns to the pause panel, not to play";

    // A new run reads every choice back.
    engine::Audio::Stop();
    engine::PlayerPrefs::Reload();
    // Audio is stopped here, so these volumes come from the preferences and not from a mixer.
    EXPECT_EQ(engine::Audio::effectsVolume(), 70);
    EXPECT_EQ(engine::Audio::musicVolume(), 10);
    EXPECT_FALSE(engine::Vibration::enabled());
    EXPECT_FALSE(engine::ScreenShakeSetting::enabled());
    EXPECT_TRUE(engine::BatterySaver::enabled());
    // A newly started mixer must take up the kept volumes without the panel being opened.
    engine::Audio::Start(engine::AudioSettings{}, nullptr);
    EXPECT_FLOAT_EQ(engine::Audio::mixer()->effectsVolume(), 0.7f);
    EXPECT_FLOAT_EQ(engine::Audio::mixer()->musicVolume(), 0.1f);
    engine::Audio::Stop();
    // Drops the reference to the local counter, which a later pulse in the same process would
    // otherwise write to after it is gone.
    engine::Vibration::SetHook({});
}

TEST(SettingsPanel, OutOfRangePreferencesAreReadWithinRange) {
    testing::TestDataDir data("outpost-settings-range");
    // Written straight to the preferences, past the panel's own limits: a number too large is held
    // to 100, while text that is no number falls back to the default.
    engine::PlayerPrefs::SetString(engine::Audio::EffectsVolumePreference, "250");
    engine::PlayerPrefs::SetString(engine::Audio::MusicVolumePreference, "loud");
    EXPECT_EQ(engine::Audio::effectsVolume(), 100);
    EXPECT_EQ(engine::Audio::musicVolume(), engine::Audio::DefaultMusicVolume);
}

TEST(Vibration, PulsesOnlyWithAMotorAndWhenSwitchedOn) {
    testing::TestDataDir data("outpost-vibration");
    // Clears whatever hook is set, since it is shared by the whole process.
    engine::Vibration::SetHook({});
    EXPECT_FALSE(engine::Vibration::supported());
    engine::Vibration::Pulse(50);  // the desktop: nothing happens, nothing breaks
    std::vector<int> pulses;
    engine::Vibration::SetHook([&](int ms) { pulses.push_back(ms); });
    engine::Vibration::Pulse(50);
    engine::Vibration::Pulse(5000);
    engine::Vibration::SetEnabled(false);
    engine::Vibration::Pulse(50);
    // 5000 is cut to 1000, and the pulse after switching off never arrives.
    EXPECT_EQ(pulses, (std::vector<int>{50, 1000}));
    engine::Vibration::SetHook({});
}

// The settings over the game, upright and on its side: every control drawn where a press finds
// it, the volume captions between their buttons.
TEST(SettingsPanelOnScreen, DrawsEachControlWhereAPressFindsIt) {
    GUI_REQUIRE_GPU();
    const testing::TestDataDir dir("outpost-settings-shot");
    session::SessionOptions o;
    o.seed = 1;
    o.dataDir = dir.path().string();
    std::vector<content::ContentError> errors;
    auto session = session::GameSession::Create(o, scene::GameRows(), errors);
    ASSERT_TRUE(session);
    // Lets the game run on, so the settings are drawn over a game in progress. The fixed seed goes
    // with it.
    session->StepSeconds(8.0);
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{720, 1280}, Size{640, 360}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine::Screen::SetSize(s.w, s.h);
        PausePanel panel(false);
        SettingsPanel::State state;
        state.vibrationSupported = true;
        panel.settings().SetState(state);
        panel.Layout(s.w, s.h);
        panel.Pause();
        panel.OpenSettings(true);
        const gui_test::Picture picture =
            gui_test::Render(s.w, s.h, "settings_" + std::to_string(s.w) + "x" + std::to_string(s.h), &panel);
        auto brightness = [](engine::Vector4 c) { return c.x + c.y + c.z; };
        for (const auto& c : panel.settings().controls()) {
            SCOPED_TRACE(c.name);
            // Six pixels in from the left edge at mid-height, away from the middle of the control.
            // The same point is used for the colour and the press, which ties the picture to the
            // hit test.
            const engine::Vector2 edge{c.rect.x + 6.0f, c.rect.y + 0.5f * c.rect.w};
            const engine::Vector4 face = picture.At(static_cast<int>(edge.x), static_cast<int>(edge.y));
            if (c.action == SettingsPanel::Action::Back) EXPECT_GT(face.y, face.x + 0.15f);  // the green one
            else EXPECT_NEAR(brightness(face), 0.62f, 0.2f);
            // The colour check above accepts 0.42 to 0.82 for the plain controls, where white
            // would be 3.
            EXPECT_EQ(panel.settings().HitTest(edge), c.action);
        }
        // The outer panel answers only for its pause buttons, so even a point on a settings
        // control gives None while the settings are open.
        EXPECT_EQ(panel.HitTest(Centre(panel.settings().controls().back().rect)), PausePanel::Action::None)
            << "the pause buttons under the settings take no press";
    }
    // The screen size is shared by the process and the loop leaves it at 640x360, so it is set
    // upright again for whatever runs next.
    engine::Screen::SetSize(720, 1280);
    session.reset();
}

}  // namespace
}  // namespace outpost::render
