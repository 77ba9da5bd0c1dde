#include "render/pause_button.h"

#include <algorithm>

#include "render/ui_builder.h"

namespace outpost::render {

void PauseButton::Layout(int width, int height) {
    const auto w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
    const float unit = std::min(w, h) / kReferenceShortSide;  // pixels per interface unit
    const float side = std::max(kSide * unit, 48.0f);
    // Right of the level's label and below the enemy's badge at the bar's end, clear of both; a
    // thumb's margin from the screen's edge.
    const float margin = 16.0f * unit;
    const float top = h - 108.0f * unit;
    rect_ = engine::Vector4(w - margin - side, top - side, side, side);
}

bool PauseButton::Contains(engine::Vector2 p) const {
    // A little slack around the face: a thumb lands roughly.
    const float slack = 0.12f * rect_.z;
    return p.x >= rect_.x - slack && p.x <= rect_.x + rect_.z + slack && p.y >= rect_.y - slack &&
           p.y <= rect_.y + rect_.w + slack;
}

void PauseButton::Build(UiBatch& out) const {
    BuildShape(UiShape::Rounded, rect_, engine::Vector4(0.05f, 0.07f, 0.1f, 0.62f), out);
    const float barW = 0.16f * rect_.z, barH = 0.46f * rect_.w, gap = 0.14f * rect_.z;
    const float y = rect_.y + 0.5f * (rect_.w - barH);
    const float x = rect_.x + 0.5f * (rect_.z - 2.0f * barW - gap);
    const engine::Vector4 white(1.0f, 1.0f, 1.0f, 0.95f);
    BuildShape(UiShape::Rounded, engine::Vector4(x, y, barW, barH), white, out);
    BuildShape(UiShape::Rounded, engine::Vector4(x + barW + gap, y, barW, barH), white, out);
}

}  // namespace outpost::render
