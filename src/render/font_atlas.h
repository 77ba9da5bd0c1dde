#pragma once
// The interface font: DejaVu Sans from the system's fonts, rasterised once at start-up into a
// signed-distance atlas, so any label size and its outline come from one small texture.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace outpost::render {

struct Glyph {
    float u0, v0, u1, v1;  // atlas rectangle [0, 1], v0 at the glyph's top row
    float x0, y0, x1, y1;  // quad relative to the pen at the baseline, y up, in base pixels
    float advance;         // [base pixels]
};

class FontAtlas {
  public:
    static constexpr float kBaseSize = 40.0f;  // [pixels] the size glyphs are rasterised at
    static constexpr float kSpread = 6.0f;     // [base pixels] distance range kept around edges

    // The font file the game uses: $OUTPOST_FONT when set, else DejaVu Sans (bold first, as labels
    // on a phone read better bold) in the usual font folders. Empty when none is found; `searched`
    // then lists where it looked.
    static std::string FindFont(std::string* searched = nullptr);

    // Reads and rasterises the font; false with a reason when the file is missing or not a font.
    bool Load(const std::string& path, std::string* error);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // one byte per texel
    float ascent() const { return ascent_; }                             // [base pixels] above the baseline
    float descent() const { return descent_; }                           // [base pixels] below, negative
    float lineGap() const { return lineGap_; }

    // The glyph of a code point; characters the atlas lacks draw as '?'.
    const Glyph& Find(char32_t codepoint) const;
    float Kerning(char32_t a, char32_t b) const;  // [base pixels]
    // Width of a line of text at the base size.
    float Measure(std::string_view utf8) const;

  private:
    std::vector<std::uint8_t> fontData_;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0, scale_ = 1;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph fallback_{};
    std::vector<std::uint8_t> info_;  // stbtt_fontinfo, kept opaque here
};

// Decodes one UTF-8 sequence at `i`, moving `i` past it; malformed bytes give U+FFFD.
char32_t NextCodepoint(std::string_view s, std::size_t& i);

}  // namespace outpost::render
