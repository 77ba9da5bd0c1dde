#pragma once
// What a player's window (or browser page) does between the operating system and the game: the
// pointer and keys become the joystick and the developer keys, the pause panel stops the game when
// the window loses focus, is minimised or hidden, or on Escape or P, and the real clock gives each
// frame its length. No window library here, so the browser's page and the tests drive it too.
#include <chrono>
#include <optional>

#include "render/pause_panel.h"
#include "render/window_input.h"

namespace outpost::render {

class PlayControls {
  public:
    using Clock = std::chrono::steady_clock;

    explicit PlayControls(bool offerQuit = true) : pause_(offerQuit) {}

    // Pointer events in framebuffer pixels, origin bottom-left. While paused they press the panel's
    // buttons and never reach the joystick.
    void PointerDown(engine::Vector2 p);
    void PointerMove(engine::Vector2 p);
    void PointerUp();
    // A key of the game (steering, developer keys).
    void Key(engine::KeyCode key, bool pressed, bool shift = false);
    // Escape or P: pauses, or resumes when paused.
    void PauseKey();
    // Focus lost, minimised, the page hidden: the game pauses and nothing stays held. Coming back
    // leaves it paused, so the player resumes when he is ready.
    void Leave();
    void Pause();
    void Resume();
    // Mutes or unmutes the game (kept in the preferences), as the settings' sound button does.
    void ToggleSound();
    void SetScreenSize(int width, int height);

    // The length of the frame starting at `now` [seconds], or none while paused. The first frame
    // and the first after a pause last one period of `targetRate`, so neither the time spent
    // opening the window nor a pause is played as one long frame.
    std::optional<float> BeginFrame(Clock::time_point now, int targetRate);

    // The panel's Restart and Quit, taken once by whoever acts on them.
    bool TakeRestart();
    bool TakeQuit();

    bool paused() const { return pause_.paused(); }
    WindowInput& input() { return input_; }
    const PausePanel& panel() const { return pause_; }

  private:
    // The settings panel shows the values kept now; an action changes and keeps one of them.
    void ShowSettings();
    void ApplySetting(SettingsPanel::Action action);
    WindowInput input_;
    PausePanel pause_;
    bool restart_ = false, quit_ = false;
    engine::KeyCode buttonHeld_ = engine::KeyCode::None;  // a game's button under the pointer
    bool clockRunning_ = false;
    Clock::time_point last_{};
};

}  // namespace outpost::render
