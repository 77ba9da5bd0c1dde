#pragma once
// The interface font: DejaVu Sans from the system's fonts, rasterised into a signed-distance atlas,
// so any label size and its outline come from one small texture. A glyph is rasterised the first
// time text asks for it (a first frame needs a few dozen of the few hundred the interface may
// write); RasteriseAhead fills in the rest a few at a time once the game runs.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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

    // Reads the font; false with a reason when the file is missing or not a font.
    bool Load(const std::string& path, std::string* error);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // one byte per texel
    float ascent() const { return ascent_; }                             // [base pixels] above the baseline
    float descent() const { return descent_; }                           // [base pixels] below, negative
    float lineGap() const { return lineGap_; }

    // The glyph of a code point, rasterised now if it was not yet; characters outside the
    // interface's set or the font draw as '?'.
    const Glyph& Find(char32_t codepoint) const;
    // Rasterises up to `count` glyphs of the interface's set that no text has asked for yet;
    // false once every one is in the atlas.
    bool RasteriseAhead(int count) const;
    // The rows of the atlas that changed since the last call, [first, last); false when none did.
    bool TakeChangedRows(int& first, int& last) const;
    float Kerning(char32_t a, char32_t b) const;  // [base pixels]
    // Width of a line of text at the base size.
    float Measure(std::string_view utf8) const;

  private:
    // Rasterises and packs one glyph of the set; null when the font lacks it or the atlas is full.
    const Glyph* Rasterise(char32_t codepoint) const;

    std::vector<std::uint8_t> fontData_;
    mutable std::vector<std::uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0, scale_ = 1;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;  // rasterised so far
    mutable std::unordered_set<char32_t> missing_;        // asked for, drawn as the fallback
    // Where each glyph of the set goes, reserved at load in the set's order, so that the atlas is
    // the same whatever order text asks for its glyphs in; x < 0 for a glyph that does not fit.
    struct Slot {
        int x = -1, y = -1;
    };
    std::unordered_map<char32_t, Slot> slots_;
    mutable std::size_t ahead_ = 0;  // the next glyph of the set RasteriseAhead looks at
    mutable int changedFirst_ = 0, changedLast_ = 0;
    Glyph empty_{};
    std::vector<std::uint8_t> info_;  // stbtt_fontinfo, kept opaque here
};

// Decodes one UTF-8 sequence at `i`, moving `i` past it; malformed bytes give U+FFFD.
char32_t NextCodepoint(std::string_view s, std::size_t& i);

}  // namespace outpost::render
