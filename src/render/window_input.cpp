/*
 * Gathers key and joystick state between frames and hands it over once per frame. Key notes
 * presses and releases as they arrive, ReleaseAll drops what is held, and Sample turns the state
 * into axes and key sets, then empties the set of fresh presses. While the joystick is active it
 * replaces the keys for steering.
 */
#include "render/window_input.h"

#include <algorithm>

namespace outpost::render {

// Flips y and scales each axis on its own. A window size of zero falls back to a scale of 1
// instead of dividing by zero.
engine::Vector2 WindowToFramebuffer(double x, double y, int windowWidth, int windowHeight, int framebufferWidth,
                                    int framebufferHeight) {
    const double sx = windowWidth > 0 ? static_cast<double>(framebufferWidth) / windowWidth : 1.0;
    const double sy = windowHeight > 0 ? static_cast<double>(framebufferHeight) / windowHeight : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(framebufferHeight - y * sy)};
}
using engine::KeyCode;

void WindowInput::Key(KeyCode key, bool pressed, bool shift) {
    const int i = static_cast<int>(key);
    if (key == KeyCode::None || i <= 0 || i >= static_cast<int>(KeyCode::Count)) return;
    // Plain W only sets steerUp_ and stays out of both key sets, so steering upward does not set
    // off the developer key.
    if (key == KeyCode::W) {
        if (pressed && shift) {
            pressedSinceSample_.set(i);  // the developer key: a press, never held for steering
        } else if (pressed) {
            steerUp_ = true;
        } else {
            steerUp_ = false;
        }
        return;
    }
    if (pressed) {
        // Kept until the next sample, so a tap shorter than a frame is still seen.
        if (!held_.test(i)) pressedSinceSample_.set(i);
        held_.set(i);
    } else {
        held_.reset(i);
    }
}

void WindowInput::ReleaseAll() {
    held_.reset();
    steerUp_ = false;
    joystick_.Release();
}

void WindowInput::Sample(double, engine::InputState& state) {
    auto key = [&](KeyCode k) { return held_.test(static_cast<int>(k)); };
    float h = 0.0f, v = 0.0f;
    if (joystick_.active()) {
        const engine::Vector2 a = joystick_.axes();
        h = a.x;
        v = a.y;
    } else {
        // Opposite keys cancel: Right and A together give 1 - 1 = 0.
        h = static_cast<float>((key(KeyCode::Right) || key(KeyCode::D)) - (key(KeyCode::Left) || key(KeyCode::A)));
        v = static_cast<float>((key(KeyCode::Up) || steerUp_) - (key(KeyCode::Down) || key(KeyCode::S)));
    }
    state.horizontal = std::clamp(h, -1.0f, 1.0f);
    state.vertical = std::clamp(v, -1.0f, 1.0f);
    state.held = held_;
    state.down = pressedSinceSample_;
    // Cleared after the copy, so each press shows up in one sample only.
    pressedSinceSample_.reset();
}

}  // namespace outpost::render
