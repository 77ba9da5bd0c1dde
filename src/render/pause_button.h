#pragma once
// The on-screen pause button: a phone has no Escape key, so a thumb-sized button in the screen's
// top-right corner opens the pause panel (with Resume, Restart level and the sound). It sits under
// the balance bar's enemy badge, in the same units as the interface: 88 pixels square on a screen
// whose short side is 720, scaled with the short side, never under 48.
#include "platform/math.h"

namespace outpost::render {

struct UiBatch;

class PauseButton {
  public:
    // Where the interface's overlay counts its units from: 720 across the short side.
    static constexpr float kReferenceShortSide = 720.0f;  // [interface units]
    static constexpr float kSide = 88.0f;                 // [interface units]

    // Lays the button out for a screen of this many framebuffer pixels.
    void Layout(int width, int height);
    // True when a pointer (framebuffer pixels, origin bottom-left) presses the button.
    bool Contains(engine::Vector2 pointer) const;
    // The button's face: a dark rounded square with the two white bars of a pause sign.
    void Build(UiBatch& out) const;

    engine::Vector4 rect() const { return rect_; }  // x, y, w, h [pixels]

  private:
    engine::Vector4 rect_{0.0f};
};

}  // namespace outpost::render
