#pragma once
// The window's input for the world: the floating joystick (mouse, or touch through the system's
// pointer emulation) and the keyboard. Arrow keys and WASD give the same two axes as the joystick
// on a desktop; Q, W, E, R also arrive as keys for the developer shortcuts.
#include <bitset>

#include "platform/input.h"
#include "render/joystick.h"

namespace outpost::render {

// A point in window coordinates (origin top-left, in the desktop's screen units) to framebuffer
// pixels (origin bottom-left), which the joystick and the interface count in. On a high-DPI
// screen the framebuffer has more pixels than the window has units.
engine::Vector2 WindowToFramebuffer(double x, double y, int windowWidth, int windowHeight, int framebufferWidth,
                                    int framebufferHeight);

class WindowInput final : public engine::InputSource {
  public:
    // Pointer events in framebuffer pixels, origin bottom-left.
    void PointerDown(engine::Vector2 p) { joystick_.Press(p); }
    void PointerMove(engine::Vector2 p) { joystick_.Drag(p); }
    void PointerUp() { joystick_.Release(); }
    // A key went down or up; keys the game does not know are ignored. W both steers (up) and is
    // the developer key that freezes time: a plain W only steers, Shift+W only reaches the
    // developer key, so walking up never stops the game.
    void Key(engine::KeyCode key, bool pressed, bool shift = false);
    // The window lost focus: nothing stays held.
    void ReleaseAll();

    FloatingJoystick& joystick() { return joystick_; }
    const FloatingJoystick& joystick() const { return joystick_; }

    void Sample(double realTime, engine::InputState& state) override;

  private:
    FloatingJoystick joystick_;
    std::bitset<static_cast<int>(engine::KeyCode::Count)> held_;
    std::bitset<static_cast<int>(engine::KeyCode::Count)> pressedSinceSample_;
    bool steerUp_ = false;  // a plain W is held
};

}  // namespace outpost::render
