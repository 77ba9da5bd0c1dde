#pragma once
// The floating on-screen joystick: a press anywhere puts the ring there, dragging moves the knob
// (held within the ring), releasing lets go. Pointer positions are in framebuffer pixels with the
// origin at the bottom-left, the same space as the interface.
#include "platform/math.h"

namespace outpost::render {

class FloatingJoystick {
  public:
    // The ring's radius follows the screen: a thumb's reach on a phone held upright.
    void SetScreenSize(int width, int height);
    float radius() const { return radius_; }  // [pixels]

    void Press(engine::Vector2 pointer);
    void Drag(engine::Vector2 pointer);
    void Release();

    bool active() const { return active_; }
    engine::Vector2 center() const { return center_; }  // where the ring sits
    engine::Vector2 knob() const { return center_ + offset_; }
    // The axes in [-1, 1]: the knob's offset over the ring's radius (x right, y up).
    engine::Vector2 axes() const;

  private:
    bool active_ = false;
    engine::Vector2 center_{0.0f};
    engine::Vector2 offset_{0.0f};
    float radius_ = 90.0f;
};

}  // namespace outpost::render
