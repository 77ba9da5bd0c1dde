/*
 * Turns a settings state and a screen size into a list of labelled rectangles, which HitTest and
 * Build both read, so a control is touched exactly where it is drawn. Layout owns the geometry and
 * rebuilds both lists from scratch, while Relabel only rewrites the texts that depend on the
 * state. SetState goes through Layout only when the vibration row has to appear or vanish, and
 * otherwise just relabels. Nothing here changes a setting: a hit yields an Action, and the picture
 * stays the same until SetState is called.
 */
#include "render/settings_panel.h"

#include <algorithm>
#include <cmath>

#include "render/ui_builder.h"

namespace outpost::render {

using engine::Vector4;

namespace {

const char* OnOff(bool on) { return on ? "on" : "off"; }
std::string Percent(const char* what, int value) { return std::string(what) + " " + std::to_string(value) + " %"; }

// One line of the panel: a volume with - and + at its ends, or one button across.
struct Row {
    bool volume = false;
    // Layout fills rows by position, so the order of these fields matters; an empty brace there
    // yields Action::None.
    SettingsPanel::Action down = SettingsPanel::Action::None, up = SettingsPanel::Action::None;
    const char* downName = "";
    const char* upName = "";
    SettingsPanel::Action button = SettingsPanel::Action::None;
    const char* name = "";
};

}  // namespace

// Gives the panel a full set of controls from the start, so HitTest and Build have something to
// work on before the first real Layout. The default state has no vibration support, hence six rows
// here.
SettingsPanel::SettingsPanel() { Layout(720, 1280); }

void SettingsPanel::SetState(const State& state) {
    // Stored before anything else because Layout and Relabel read state_, not the argument.
    state_ = state;
    state_.effectsVolume = std::clamp(state_.effectsVolume, 0, 100);
    state_.musicVolume = std::clamp(state_.musicVolume, 0, 100);
    // The vibration row comes and goes with the device's support: the layout follows.
    const bool hadVibration =
        std::any_of(controls_.begin(), controls_.end(), [](const Control& c) { return c.action == Action::Vibration; });
    if (hadVibration != state_.vibrationSupported) {
        // Layout returns early for an unchanged size. Sizes are at least 1 there, so a width_ of 0
        // can't match and forces the rebuild; the real size has to be copied out first.
        const int w = width_, h = height_;
        width_ = 0;
        Layout(w, h);
    }
    Relabel();
}

// Changes texts only, never rectangles, so it may run at any time after Layout. The minus, plus
// and Back labels fall to the default case and keep what Layout gave them.
void SettingsPanel::Relabel() {
    for (Control& c : controls_) {
        switch (c.action) {
            case Action::Sound:
                c.label = std::string("Sound: ") + OnOff(!state_.muted);
                break;
            case Action::Vibration:
                c.label = std::string("Vibration: ") + OnOff(state_.vibration);
                break;
            case Action::ScreenShake:
                c.label = std::string("Screen shake: ") + OnOff(state_.screenShake);
                break;
            case Action::BatterySaver:
                c.label = std::string("Battery saver: ") + OnOff(state_.batterySaver);
                break;
            default:
                break;
        }
    }
    if (captions_.size() >= 2) {
        captions_[0].text = Percent("Effects", state_.effectsVolume);
        captions_[1].text = Percent("Music", state_.musicVolume);
    }
}

void SettingsPanel::Layout(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The empty check lets the very first call through whatever the size; later calls with the
    // same size cost nothing and keep the vectors as they are.
    if (!controls_.empty() && width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Sized by the short side, as the pause panel: the same thumb targets either way up.
    const float shortSide = std::min(w, h);
    // The floor takes over below a short side of 400: at 360, 0.14 gives 50.4, so rows are 56
    // high.
    const float rowHeight = std::max(0.14f * shortSide, 56.0f);
    textSize_ = 0.4f * rowHeight;

    std::vector<Row> rows;
    // Effects has to come before Music, since Relabel finds the two captions by index.
    rows.push_back({true, Action::EffectsDown, Action::EffectsUp, "EffectsDown", "EffectsUp"});
    rows.push_back({true, Action::MusicDown, Action::MusicUp, "MusicDown", "MusicUp"});
    rows.push_back({false, {}, {}, "", "", Action::Sound, "Sound"});
    if (state_.vibrationSupported) rows.push_back({false, {}, {}, "", "", Action::Vibration, "Vibration"});
    rows.push_back({false, {}, {}, "", "", Action::ScreenShake, "ScreenShake"});
    rows.push_back({false, {}, {}, "", "", Action::BatterySaver, "BatterySaver"});
    rows.push_back({false, {}, {}, "", "", Action::Back, "Back"});

    // One column when it fits in the screen's height, else two side by side (a phone on its side).
    const float room = 0.94f * h;
    const auto n = static_cast<int>(rows.size());
    float gap = 0.3f * rowHeight;
    float titleHeight = 1.2f * rowHeight;
    int columns = 1;
    // Upright at 720 x 1280, rows are 100.8 and gaps 30.24, so six rows need 907.2 of 1203.2 and
    // one column does. At 1280 x 720 there is only 676.8, which makes it two.
    if (titleHeight + static_cast<float>(n) * (rowHeight + gap) > room) columns = 2;
    // Rounded up, so seven rows split into four and three, with Back last in the second column.
    const int perColumn = (n + columns - 1) / columns;
    const auto lines = static_cast<float>(perColumn);
    // Still too tall: the gaps give way first, then the title, and the rows never. At 640 x 360
    // with seven rows, 358.4 exceeds 338.4, so the gap drops from 16.8 to 11.8 and the title keeps
    // its 67.2. Both have floors, so a very low screen can still overflow.
    if (titleHeight + lines * (rowHeight + gap) > room) {
        gap = std::max(0.1f * rowHeight, (room - titleHeight - lines * rowHeight) / lines);
        titleHeight = std::max(0.8f * rowHeight, std::min(titleHeight, room - lines * (rowHeight + gap)));
    }
    const float margin = 12.0f;
    const float columnGap = 0.3f * rowHeight;
    const float columnWidth = columns == 1 ? std::min(0.8f * shortSide, w - 2.0f * margin)
                                           : std::min(0.8f * shortSide, 0.5f * (w - 2.0f * margin - columnGap));
    const float blockWidth = static_cast<float>(columns) * columnWidth + static_cast<float>(columns - 1) * columnGap;
    const float left = 0.5f * (w - blockWidth);
    const float block = titleHeight + gap + lines * rowHeight + (lines - 1.0f) * gap;
    // Centres the block. One taller than the screen is pinned to the top edge instead, so the
    // title stays visible and the overflow leaves at the bottom.
    const float top = std::min(h, 0.5f * (h + block));
    title_ = Vector4(left, top - titleHeight, blockWidth, titleHeight);

    controls_.clear();
    captions_.clear();
    for (int i = 0; i < n; ++i) {
        const Row& row = rows[static_cast<std::size_t>(i)];
        // Fills the first column downwards before starting the second; y grows upwards, so later
        // lines get smaller values.
        const int column = i / perColumn, line = i % perColumn;
        const float x = left + static_cast<float>(column) * (columnWidth + columnGap);
        const float y =
            top - titleHeight - gap - static_cast<float>(line + 1) * rowHeight - static_cast<float>(line) * gap;
        if (row.volume) {
            // The label is an en dash, three bytes in UTF-8, which Build's test for signs relies
            // on.
            controls_.push_back({row.down, row.downName, "\xE2\x80\x93", Vector4(x, y, rowHeight, rowHeight)});
            controls_.push_back(
                {row.up, row.upName, "+", Vector4(x + columnWidth - rowHeight, y, rowHeight, rowHeight)});
            captions_.push_back({"", Vector4(x + rowHeight, y, columnWidth - 2.0f * rowHeight, rowHeight)});
        } else {
            // The switches' labels say their state (Relabel); Back says itself.
            controls_.push_back({row.button, row.name, row.button == Action::Back ? "Back" : "",
                                 Vector4(x, y, columnWidth, rowHeight)});
        }
    }
    Relabel();
}

// Edges count as inside, and where rectangles touch, the control added first wins. The gaps,
// captions and title give None.
SettingsPanel::Action SettingsPanel::HitTest(engine::Vector2 p) const {
    for (const Control& c : controls_)
        if (p.x >= c.rect.x && p.x <= c.rect.x + c.rect.z && p.y >= c.rect.y && p.y <= c.rect.y + c.rect.w)
            return c.action;
    return Action::None;
}

void SettingsPanel::Build(const FontAtlas& font, UiBatch& out) const {
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    BuildShape(UiShape::Rect, Vector4(0, 0, w, h), Vector4(0.02f, 0.03f, 0.05f, 0.7f), out);
    BuildText(font, "Settings", 1.4f * textSize_, 1, Vector4(1, 1, 1, 1), true, title_, out);
    for (const Caption& c : captions_) {
        BuildShape(UiShape::Rounded, c.rect, Vector4(0.1f, 0.13f, 0.17f, 0.9f), out);
        // Narrow columns (a phone on its side) shrink the caption's text, never the buttons.
        const float fit = c.rect.z / (0.62f * static_cast<float>(std::max<std::size_t>(c.text.size(), 1)));
        // The width is shared out at 0.62 of the text size per byte. At 640 x 360 a caption is 176
        // wide, so "Effects 100 %" with 13 bytes gets 21.8 instead of 22.4.
        BuildText(font, c.text, std::min(textSize_, fit), 1, Vector4(1, 1, 1, 1), false, c.rect, out);
    }
    for (const Control& c : controls_) {
        const bool back = c.action == Action::Back;
        BuildShape(UiShape::Rounded, c.rect,
                   back ? Vector4(0.22f, 0.55f, 0.25f, 0.96f) : Vector4(0.16f, 0.2f, 0.26f, 0.96f), out);
        // Counts bytes, not characters: the en dash has three and the plus one, while "Back" with
        // four is already treated as a word and fitted to its width.
        const bool sign = c.label.size() <= 3;
        const float fit = c.rect.z / (0.6f * static_cast<float>(std::max<std::size_t>(c.label.size(), 1)));
        BuildText(font, c.label, sign ? 1.4f * textSize_ : std::min(textSize_, fit), 1, Vector4(1, 1, 1, 1), false,
                  c.rect, out);
    }
}

}  // namespace outpost::render
