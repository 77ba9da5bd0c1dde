/*
 * Routes pointer and key events either to the game's input or to the pause panel, and times the
 * frames. The panel's paused flag decides: while it is set, presses go to the panel or its
 * settings and BeginFrame gives no frame length. Restart and Quit are only noted here as flags,
 * which the caller collects with TakeRestart and TakeQuit. SetScreenSize must follow the window,
 * since the panel's hit tests use the layout made there.
 */
#include "render/play_controls.h"

#include "platform/audio/audio.h"
#include "platform/ui/ui.h"
#include "platform/battery_saver.h"
#include "platform/screen_shake_setting.h"
#include "platform/vibration.h"

namespace outpost::render {

void PlayControls::PointerDown(engine::Vector2 p) {
    if (!pause_.paused()) {
        // The pause button takes its press, and a button of the game's interface its own; neither
        // starts the joystick.
        if (pause_.opener().Contains(p)) {
            Pause();
        } else if (const engine::KeyCode k = engine::UiButtonAt(p); k != engine::KeyCode::None) {
            input_.Key(k, true);
            // Remembered so that PointerUp releases this same key, wherever the pointer has moved
            // by then.
            buttonHeld_ = k;
        } else {
            input_.PointerDown(p);
        }
        return;
    }
    if (pause_.settingsOpen()) {
        ApplySetting(pause_.settings().HitTest(p));
        return;
    }
    switch (pause_.HitTest(p)) {
        case PausePanel::Action::Resume:
            Resume();
            break;
        case PausePanel::Action::Restart:
            // Restarting also resumes, so frames run again while the flag waits to be taken. Quit
            // below leaves the game paused.
            restart_ = true;
            Resume();
            break;
        case PausePanel::Action::Settings:
            // The values are read before the settings open, so they do not first appear with old
            // ones.
            ShowSettings();
            pause_.OpenSettings(true);
            break;
        case PausePanel::Action::Quit:
            quit_ = true;
            break;
        case PausePanel::Action::None:
            break;
    }
}

// The panel holds a copy of the settings, not a link to them, so this must run again after each
// change made while it is open.
void PlayControls::ShowSettings() {
    SettingsPanel::State s;
    s.effectsVolume = engine::Audio::effectsVolume();
    s.musicVolume = engine::Audio::musicVolume();
    s.muted = engine::Audio::muted();
    s.vibrationSupported = engine::Vibration::supported();
    s.vibration = engine::Vibration::enabled();
    s.screenShake = engine::ScreenShakeSetting::enabled();
    s.batterySaver = engine::BatterySaver::enabled();
    pause_.settings().SetState(s);
}

void PlayControls::ApplySetting(SettingsPanel::Action action) {
    using A = SettingsPanel::Action;
    constexpr int step = SettingsPanel::VolumeStep;
    switch (action) {
        case A::EffectsDown:
            engine::Audio::SetEffectsVolume(engine::Audio::effectsVolume() - step);
            break;
        case A::EffectsUp:
            engine::Audio::SetEffectsVolume(engine::Audio::effectsVolume() + step);
            break;
        case A::MusicDown:
            engine::Audio::SetMusicVolume(engine::Audio::musicVolume() - step);
            break;
        case A::MusicUp:
            engine::Audio::SetMusicVolume(engine::Audio::musicVolume() + step);
            break;
        case A::Sound:
            engine::Audio::ToggleMuted();
            break;
        case A::Vibration:
            engine::Vibration::SetEnabled(!engine::Vibration::enabled());
            engine::Vibration::Pulse(40);  // the player feels what he switched on
            break;
        case A::ScreenShake:
            engine::ScreenShakeSetting::SetEnabled(!engine::ScreenShakeSetting::enabled());
            break;
        case A::BatterySaver:
            engine::BatterySaver::SetEnabled(!engine::BatterySaver::enabled());
            break;
        case A::Back:
            pause_.OpenSettings(false);
            break;
        case A::None:
            return;
    }
    // Reading everything back shows what was really kept, not what the press asked for. A press
    // outside the controls has already returned above.
    ShowSettings();
}

void PlayControls::PointerMove(engine::Vector2 p) {
    if (!pause_.paused()) input_.PointerMove(p);
}

void PlayControls::PointerUp() {
    // Not tied to the paused state: a release must get through even if the game paused while the
    // pointer was down.
    if (buttonHeld_ != engine::KeyCode::None) input_.Key(buttonHeld_, false);
    buttonHeld_ = engine::KeyCode::None;
    input_.PointerUp();
}

void PlayControls::Key(engine::KeyCode key, bool pressed, bool shift) {
    // While paused the game does not run, so the panel takes M itself.
    if (pause_.paused() && pressed && key == engine::KeyCode::M) ToggleSound();
    // Keys let go while paused still count as let go, or they would stay held after the resume.
    if (!pause_.paused() || !pressed) input_.Key(key, pressed, shift);
}

void PlayControls::PauseKey() {
    if (pause_.paused()) Resume();
    else Pause();
}

void PlayControls::Leave() {
    input_.ReleaseAll();
    Pause();
}

void PlayControls::Pause() {
    // Once paused, pointer moves and key presses no longer reach the input, so whatever is held is
    // let go first.
    input_.ReleaseAll();
    pause_.Pause();
}

void PlayControls::ToggleSound() {
    engine::Audio::ToggleMuted();
    if (pause_.settingsOpen()) ShowSettings();
}

void PlayControls::Resume() {
    pause_.Resume();
    // The next BeginFrame then lasts one period instead of measuring from before the pause.
    clockRunning_ = false;
}

void PlayControls::SetScreenSize(int width, int height) {
    input_.joystick().SetScreenSize(width, height);
    pause_.Layout(width, height);
}

std::optional<float> PlayControls::BeginFrame(Clock::time_point now, int targetRate) {
    if (pause_.paused()) {
        clockRunning_ = false;
        return std::nullopt;
    }
    // A rate of zero or less counts as 60. At 60 the first frame lasts 1/60 s, about 0.0167; if
    // the next call comes 20 ms later, it returns 0.020, the measured time.
    const double period = 1.0 / (targetRate > 0 ? targetRate : 60);
    double length = period;
    if (clockRunning_) length = std::chrono::duration<double>(now - last_).count();
    clockRunning_ = true;
    last_ = now;
    return static_cast<float>(length);
}

bool PlayControls::TakeRestart() {
    // Reading clears the flag, so one press causes one restart however often this is asked.
    const bool r = restart_;
    restart_ = false;
    return r;
}

bool PlayControls::TakeQuit() {
    const bool q = quit_;
    quit_ = false;
    return q;
}

}  // namespace outpost::render
