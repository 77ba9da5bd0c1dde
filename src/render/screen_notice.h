#pragma once
// What the window shows a designer over the game while it reloads content: a short banner
// ("Content reloaded") and, while the content on disk has faults, those faults (file, JSON path,
// what is wrong) in a panel at the bottom of the screen, until the next good reload.
#include <string>
#include <vector>

namespace outpost::render {

class FontAtlas;
struct UiBatch;

struct ScreenNotice {
    std::string banner;               // empty: none
    float bannerAlpha = 1.0f;         // [0..1] fades the banner out
    std::vector<std::string> faults;  // one line each; empty: no panel
};

// Appends the notice's quads for a screen of `width` x `height` pixels. Long fault lines wrap at
// the screen's edge; more faults than fit end with "... and N more".
void BuildScreenNotice(const FontAtlas& font, const ScreenNotice& notice, int width, int height, UiBatch& out);

// Splits `text` into lines no wider than `maxWidth` pixels at `pixelSize`, between words where it
// can (a path without spaces is cut where it must).
std::vector<std::string> WrapText(const FontAtlas& font, const std::string& text, float pixelSize, float maxWidth);

}  // namespace outpost::render
