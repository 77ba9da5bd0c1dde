#pragma once
// The pause panel: the game stops when the window loses focus or is minimised, when the page is
// hidden, or when the player presses Escape or P, and this panel offers the way back, a restart,
// and the settings (the volumes, the sound on or off as M does, vibration, the battery saver). Its buttons
// are sized for a thumb: at least 88 pixels tall on a screen 720 pixels wide, larger on larger
// screens, and they stay inside the screen down to 360 x 640 and in landscape.
#include <string>
#include <vector>

#include "platform/math.h"
#include "render/pause_button.h"
#include "render/settings_panel.h"

namespace outpost::render {

class FontAtlas;
struct UiBatch;

class PausePanel {
  public:
    enum class Action { None, Resume, Restart, Settings, Quit };

    // The buttons offered; Quit only where a program can be closed (not in a browser tab).
    explicit PausePanel(bool offerQuit = true);

    bool paused() const { return paused_; }
    void Pause() { paused_ = true; }
    void Resume() {
        paused_ = false;
        settingsOpen_ = false;
    }
    // The settings in place of the buttons (the Settings button), and back (their Back).
    void OpenSettings(bool open) { settingsOpen_ = open && paused_; }
    bool settingsOpen() const { return settingsOpen_; }
    SettingsPanel& settings() { return settings_; }
    const SettingsPanel& settings() const { return settings_; }

    // Lays the buttons out for a screen of this many framebuffer pixels.
    void Layout(int width, int height);
    // The button under a pointer (framebuffer pixels, origin bottom-left); None outside them.
    Action HitTest(engine::Vector2 pointer) const;
    // The dimmed screen, the title and the buttons, appended to the interface's quads.
    void Build(const FontAtlas& font, UiBatch& out) const;

    struct Button {
        Action action;
        std::string label;
        engine::Vector4 rect;  // x, y, w, h [pixels]
    };
    const std::vector<Button>& buttons() const { return buttons_; }
    // The on-screen button that opens the panel while the game runs.
    const PauseButton& opener() const { return opener_; }

  private:
    bool paused_ = false;
    bool settingsOpen_ = false;
    bool offerQuit_;
    SettingsPanel settings_;
    int width_ = 1, height_ = 1;
    float textSize_ = 24.0f;
    engine::Vector4 title_{0.0f};
    std::vector<Button> buttons_;
    PauseButton opener_;
};

}  // namespace outpost::render
