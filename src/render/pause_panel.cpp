/*
 * Places the pause panel's title and buttons on the screen, tells which button a point falls on
 * and appends the panel's quads for drawing. Layout computes the rectangles and keeps them;
 * HitTest and Build both read that one set, so a press lands on what is drawn. While the settings
 * are open, Build hands over to the settings panel and HitTest answers None.
 */
#include "render/pause_panel.h"

#include <algorithm>

#include "render/ui_builder.h"

namespace outpost::render {

using engine::Vector4;

// Laying out once here gives the panel valid rectangles before the first real screen size arrives.
// offerQuit_ must already be set, since Layout reads it to choose the buttons.
PausePanel::PausePanel(bool offerQuit) : offerQuit_(offerQuit) { Layout(720, 1280); }

void PausePanel::Layout(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    opener_.Layout(width, height);
    settings_.Layout(width, height);
    // The window asks every frame; the buttons move only when the screen changes.
    if (!buttons_.empty() && width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Sized by the screen's short side, so a phone held either way gets the same thumb targets.
    const float shortSide = std::min(w, h);
    const float buttonHeight = std::max(0.14f * shortSide, 56.0f);
    const float buttonWidth = std::min(0.7f * shortSide, w - 24.0f);
    float gap = 0.35f * buttonHeight;
    textSize_ = 0.42f * buttonHeight;

    buttons_.clear();
    buttons_.push_back({Action::Resume, "Resume", {}});
    buttons_.push_back({Action::Restart, "Restart level", {}});
    buttons_.push_back({Action::Settings, "Settings", {}});
    if (offerQuit_) buttons_.push_back({Action::Quit, "Quit", {}});

    float titleHeight = 1.3f * buttonHeight;
    const auto n = static_cast<float>(buttons_.size());
    // A short screen (a phone on its side) tightens the spacing and then the title, never the
    // buttons themselves.
    const float room = 0.94f * h;
    // On 640 x 360 with four buttons the height is 56 and the gap 19.6, so 72.8 + 4 * 75.6 = 375.2
    // exceeds the room of 338.4. The gap shrinks to 10.4, which fits, and the title keeps its
    // 72.8.
    if (titleHeight + n * (buttonHeight + gap) > room) {
        gap = std::max(0.12f * buttonHeight, (room - titleHeight - n * buttonHeight) / n);
        titleHeight = std::max(0.9f * buttonHeight, std::min(titleHeight, room - n * (buttonHeight + gap)));
    }
    const float block = titleHeight + n * buttonHeight + n * gap;
    // The y axis points up, so the stack is laid from its upper edge downwards. If the block is
    // taller than the screen, the min keeps the title's top on the screen.
    float top = std::min(h, 0.5f * (h + block));
    title_ = Vector4(0.5f * (w - buttonWidth), top - titleHeight, buttonWidth, titleHeight);
    top -= titleHeight + gap;
    for (Button& b : buttons_) {
        b.rect = Vector4(0.5f * (w - buttonWidth), top - buttonHeight, buttonWidth, buttonHeight);
        top -= buttonHeight + gap;
    }
}

PausePanel::Action PausePanel::HitTest(engine::Vector2 p) const {
    if (settingsOpen_) return Action::None;  // the settings take the pointer (SettingsPanel::HitTest)
    // Edges count as inside. The gap is never zero, so no two buttons share a point and their
    // order does not matter.
    for (const Button& b : buttons_)
        if (p.x >= b.rect.x && p.x <= b.rect.x + b.rect.z && p.y >= b.rect.y && p.y <= b.rect.y + b.rect.w)
            return b.action;
    return Action::None;
}

void PausePanel::Build(const FontAtlas& font, UiBatch& out) const {
    if (settingsOpen_) {
        settings_.Build(font, out);
        return;
    }
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    BuildShape(UiShape::Rect, Vector4(0, 0, w, h), Vector4(0.02f, 0.03f, 0.05f, 0.62f), out);
    BuildText(font, "Paused", 1.5f * textSize_, 1, Vector4(1, 1, 1, 1), true, title_, out);
    for (const Button& b : buttons_) {
        const bool main = b.action == Action::Resume;
        BuildShape(UiShape::Rounded, b.rect,
                   main ? Vector4(0.22f, 0.55f, 0.25f, 0.96f) : Vector4(0.16f, 0.2f, 0.26f, 0.96f), out);
        BuildText(font, b.label, textSize_, 1, Vector4(1, 1, 1, 1), false, b.rect, out);
    }
}

}  // namespace outpost::render
