#include "render/joystick.h"

#include <algorithm>
#include <cmath>

namespace outpost::render {

void FloatingJoystick::SetScreenSize(int width, int height) {
    // An eighth of the short side: 90 px on a 720-wide phone, the same thumb travel in landscape.
    const int shortSide = std::max(1, std::min(width, height));
    radius_ = std::max(24.0f, static_cast<float>(shortSide) * 0.125f);
}

void FloatingJoystick::Press(engine::Vector2 pointer) {
    active_ = true;
    center_ = pointer;
    offset_ = engine::Vector2(0.0f);
}

void FloatingJoystick::Drag(engine::Vector2 pointer) {
    if (!active_) return;
    engine::Vector2 d = pointer - center_;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // The knob stays on the ring's edge when the finger goes past it; the ring itself stays put,
    // so the player can pull back without lifting the finger.
    if (len > radius_) d *= radius_ / len;
    offset_ = d;
}

void FloatingJoystick::Release() {
    active_ = false;
    offset_ = engine::Vector2(0.0f);
}

engine::Vector2 FloatingJoystick::axes() const {
    if (!active_ || radius_ <= 0.0f) return engine::Vector2(0.0f);
    engine::Vector2 a = offset_ / radius_;
    return engine::Vector2(std::clamp(a.x, -1.0f, 1.0f), std::clamp(a.y, -1.0f, 1.0f));
}

}  // namespace outpost::render
