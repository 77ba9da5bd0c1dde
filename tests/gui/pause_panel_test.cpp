// The pause panel's sound button: it fits beside the other buttons on every screen the game meets,
// switches the sound off and on, says which it is, and keeps the choice in the preferences.
#include "render/pause_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_output.h"
#include "platform/storage.h"
#include "render/play_controls.h"
#include "support/test_data_dir.h"

namespace outpost::render {
namespace {

struct ScreenCase {
    const char* name;
    int width, height;
    float minButtonHeight;  // [pixels]
};

class PausePanelScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(PausePanelScreens, EveryButtonFitsOnTheScreenApartAndBigEnoughForAThumb) {
    const ScreenCase& c = GetParam();
    PausePanel panel;
    panel.Layout(c.width, c.height);
    const auto& buttons = panel.buttons();
    ASSERT_EQ(buttons.size(), 4u);  // Resume, Restart level, Sound, Quit
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const engine::Vector4 r = buttons[i].rect;
        SCOPED_TRACE(buttons[i].label);
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.x + r.z, static_cast<float>(c.width));
        EXPECT_LE(r.y + r.w, static_cast<float>(c.height));
        EXPECT_GE(r.w, c.minButtonHeight);
        if (i > 0) {
            EXPECT_LE(r.y + r.w, buttons[i - 1].rect.y);  // below the one before, not on it
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PausePanelScreens,
                         ::testing::Values(ScreenCase{"Phone720x1280", 720, 1280, 88.0f},
                                           ScreenCase{"Small360x640", 360, 640, 56.0f},
                                           ScreenCase{"Landscape640x360", 640, 360, 56.0f},
                                           ScreenCase{"Landscape1280x720", 1280, 720, 88.0f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) {
                             return std::string(param.param.name);
                         });

engine::Vector2 CentreOf(const PausePanel& panel, PausePanel::Action action) {
    for (const auto& b : panel.buttons())
        if (b.action == action) return {b.rect.x + 0.5f * b.rect.z, b.rect.y + 0.5f * b.rect.w};
    ADD_FAILURE() << "no such button";
    return {-1.0f, -1.0f};
}

std::string SoundLabel(const PausePanel& panel) {
    for (const auto& b : panel.buttons())
        if (b.action == PausePanel::Action::Sound) return b.label;
    return "";
}

TEST(PausePanelSound, TheButtonAndMWhilePausedSwitchTheSoundAndTheChoiceIsKept) {
    testing::TestDataDir data("outpost-pause-sound");
    engine::Audio::Start(engine::AudioSettings{}, nullptr);
    PlayControls controls;
    controls.SetScreenSize(720, 1280);
    controls.Pause();
    EXPECT_EQ(SoundLabel(controls.panel()), "Sound: on");

    controls.PointerDown(CentreOf(controls.panel(), PausePanel::Action::Sound));
    controls.PointerUp();
    EXPECT_TRUE(engine::Audio::muted());
    EXPECT_EQ(SoundLabel(controls.panel()), "Sound: off");
    EXPECT_TRUE(controls.paused());  // the panel stays up
    EXPECT_EQ(engine::PlayerPrefs::GetInt(engine::Audio::MutedPreference), 1);

    controls.Key(engine::KeyCode::M, true);
    controls.Key(engine::KeyCode::M, false);
    EXPECT_FALSE(engine::Audio::muted());
    EXPECT_EQ(SoundLabel(controls.panel()), "Sound: on");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(engine::Audio::MutedPreference, -1), 0);

    // Muted in play (M reaches the game then): the panel says so when it next shows.
    controls.Resume();
    engine::Audio::SetMuted(true);
    controls.Pause();
    EXPECT_EQ(SoundLabel(controls.panel()), "Sound: off");
    engine::Audio::Stop();
}

}  // namespace
}  // namespace outpost::render
