/*
 * Lays out a fading banner and a panel of content faults as shapes and text appended to the
 * caller's batch. Sizes follow the shorter side of the screen. Faults are wrapped to lines first,
 * because the panel's height comes from the line count; the background is then added before the
 * text that lies on it. Positions count upwards from the bottom of the screen, so text is placed
 * from the panel's top by lowering y.
 */
#include "render/screen_notice.h"

#include <algorithm>

#include "render/font_atlas.h"
#include "render/ui_builder.h"

namespace outpost::render {

using engine::Vector4;

// Fills each line greedily, measuring at the font's base size and scaling by k. Empty text gives
// no lines.
std::vector<std::string> WrapText(const FontAtlas& font, const std::string& text, float px, float maxWidth) {
    const float k = px / FontAtlas::kBaseSize;
    auto width = [&](std::string_view s) { return font.Measure(s) * k; };
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        // The next word with the spaces before it.
        std::size_t end = text.find(' ', i + 1);
        if (end == std::string::npos) end = text.size();
        // The search starts at i + 1 to pass the space at i, so "a bc" gives "a", then " bc";
        // joining the pieces restores the spacing.
        const std::string word = text.substr(i, end - i);
        i = end;
        if (width(line + word) <= maxWidth || line.empty()) {
            line += word;
        } else {
            lines.push_back(line);
            // A new line drops the spaces that led its first word, so wrapped text stays flush
            // left.
            line = word.substr(word.find_first_not_of(' ') == std::string::npos ? word.size()
                                                                                : word.find_first_not_of(' '));
        }
        // A word wider than the screen on its own is cut, at a character boundary.
        while (width(line) > maxWidth && line.size() > 1) {
            std::size_t cut = 0;
            for (std::size_t j = 0; j < line.size();) {
                std::size_t next = j;
                NextCodepoint(line, next);
                // cut holds the end of the last whole character that fitted, so a multi-byte
                // character is not split.
                if (width(std::string_view(line).substr(0, next)) > maxWidth) break;
                cut = j = next;
            }
            // Not even the first character fits: keep the line too wide, since cutting nothing
            // would loop forever.
            if (cut == 0) break;
            lines.push_back(line.substr(0, cut));
            line = line.substr(cut);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void BuildScreenNotice(const FontAtlas& font, const ScreenNotice& notice, int width, int height, UiBatch& out) {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Sized for a phone's screen, as the rest of the interface: readable at 720 pixels across.
    const float scale = std::clamp(std::min(w, h) / 720.0f, 0.6f, 2.5f);
    const float margin = 16.0f * scale;
    if (!notice.banner.empty() && notice.bannerAlpha > 0.0f) {
        const float px = 30.0f * scale, bh = 64.0f * scale, bw = std::min(w - 2 * margin, 460.0f * scale);
        const Vector4 rect(0.5f * (w - bw), h * 0.62f, bw, bh);
        BuildShape(UiShape::Rounded, rect, Vector4(0.12f, 0.45f, 0.2f, 0.9f * notice.bannerAlpha), out);
        BuildText(font, notice.banner, px, 1, Vector4(1, 1, 1, notice.bannerAlpha), false, rect, out);
    }
    // The banner is already in the batch, so it shows with or without faults.
    if (notice.faults.empty()) return;
    const float px = 19.0f * scale;
    const float k = px / FontAtlas::kBaseSize;
    const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * k;
    const float textWidth = w - 4 * margin;
    // The panel takes at most the lower half of the screen, under the title line.
    const int room = std::max(2, static_cast<int>((0.5f * h - 3 * margin) / lineHeight) - 1);
    std::vector<std::string> lines;
    std::size_t shown = 0;
    for (const std::string& fault : notice.faults) {
        std::vector<std::string> wrapped = WrapText(font, fault, px, textWidth);
        // One line of room is kept for the "more" count. The first fault goes in whatever its
        // length, so the panel names at least one.
        if (static_cast<int>(lines.size() + wrapped.size()) > room - 1 && shown > 0) break;
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        ++shown;
    }
    if (shown < notice.faults.size())
        lines.push_back("... and " + std::to_string(notice.faults.size() - shown) + " more");
    const std::string title = notice.faults.size() == 1 ? "The content has a fault; the game plays the content it had"
                                                        : "The content has " + std::to_string(notice.faults.size()) +
                                                              " faults; the game plays the content it had";
    std::vector<std::string> titleLines = WrapText(font, title, px, textWidth);
    // The 0.6 is the gap between title and faults, taken off y again below: one title line and
    // three fault lines need 4.6 line heights plus two margins.
    const float panelHeight = (static_cast<float>(lines.size() + titleLines.size()) + 0.6f) * lineHeight + 2 * margin;
    const Vector4 panel(margin, margin, w - 2 * margin, panelHeight);
    BuildShape(UiShape::Rounded, panel, Vector4(0.35f, 0.05f, 0.05f, 0.88f), out);
    // panel.w is the rectangle's height, so this is the bottom edge of the top line.
    float y = panel.y + panel.w - margin - lineHeight;
    for (const std::string& t : titleLines) {
        BuildText(font, t, px, 0, Vector4(1.0f, 0.85f, 0.4f, 1.0f), false,
                  Vector4(2 * margin, y, textWidth, lineHeight), out);
        y -= lineHeight;
    }
    y -= 0.6f * lineHeight;
    for (const std::string& l : lines) {
        BuildText(font, l, px, 0, Vector4(1, 1, 1, 1), false, Vector4(2 * margin, y, textWidth, lineHeight), out);
        y -= lineHeight;
    }
}

}  // namespace outpost::render
