#include "render/play_controls.h"

#include "platform/audio/audio.h"
#include "platform/ui/ui.h"

namespace outpost::render {

void PlayControls::PointerDown(engine::Vector2 p) {
    if (!pause_.paused()) {
        // The pause button takes its press, and a button of the game's interface its own; neither
        // starts the joystick.
        if (pause_.opener().Contains(p)) {
            Pause();
        } else if (const engine::KeyCode k = engine::UiButtonAt(p); k != engine::KeyCode::None) {
            input_.Key(k, true);
            buttonHeld_ = k;
        } else {
            input_.PointerDown(p);
        }
        return;
    }
    switch (pause_.HitTest(p)) {
        case PausePanel::Action::Resume: Resume(); break;
        case PausePanel::Action::Restart:
            restart_ = true;
            Resume();
            break;
        case PausePanel::Action::Sound: ToggleSound(); break;
        case PausePanel::Action::Quit: quit_ = true; break;
        case PausePanel::Action::None: break;
    }
}

void PlayControls::PointerMove(engine::Vector2 p) {
    if (!pause_.paused()) input_.PointerMove(p);
}

void PlayControls::PointerUp() {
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
    input_.ReleaseAll();
    // M may have been pressed in play since the panel last showed.
    pause_.SetSoundMuted(engine::Audio::muted());
    pause_.Pause();
}

void PlayControls::ToggleSound() {
    engine::Audio::ToggleMuted();
    pause_.SetSoundMuted(engine::Audio::muted());
}

void PlayControls::Resume() {
    pause_.Resume();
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
    const double period = 1.0 / (targetRate > 0 ? targetRate : 60);
    double length = period;
    if (clockRunning_) length = std::chrono::duration<double>(now - last_).count();
    clockRunning_ = true;
    last_ = now;
    return static_cast<float>(length);
}

bool PlayControls::TakeRestart() {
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
