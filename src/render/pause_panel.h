#pragma once
// The pause panel: the game stops when the window loses focus or is minimised, when the page is
// hidden, or when the player presses Escape or P, and this panel offers the way back, and the sound
// switched off or on (as M does). Its buttons
// are sized for a thumb: at least 88 pixels tall on a screen 720 pixels wide, larger on larger
// screens, and they stay inside the screen down to 360 x 640 and in landscape.
#include <string>
#include <vector>

#include "platform/math.h"

namespace outpost::render {

class FontAtlas;
struct UiBatch;

class PausePanel {
public:
    enum class Action { None, Resume, Restart, Sound, Quit };

    // The buttons offered; Quit only where a program can be closed (not in a browser tab).
    explicit PausePanel(bool offerQuit = true);

    bool paused() const { return paused_; }
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    // The sound button says what the player hears now: "Sound: on" or "Sound: off".
    void SetSoundMuted(bool muted);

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

private:
    bool paused_ = false;
    bool offerQuit_;
    bool soundMuted_ = false;
    int width_ = 1, height_ = 1;
    float textSize_ = 24.0f;
    engine::Vector4 title_{0.0f};
    std::vector<Button> buttons_;
};

}  // namespace outpost::render
