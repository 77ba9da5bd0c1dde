/*
 * Finds and loads a TrueType font, reserves places in the atlas for the interface's characters,
 * and draws each glyph as a signed-distance image when it is first asked for. Load must succeed
 * before glyphs are looked up; it measures and places but draws nothing. Find goes through
 * Rasterise, which writes the pixels, caches the Glyph and widens the range of changed rows that
 * TakeChangedRows hands over and resets. The lookups are const yet write to mutable members, so
 * calls from several threads need a lock around them.
 */
#include "render/font_atlas.h"

#include <algorithm>
#include <cstdlib>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/storage.h"
#include "render/font_charset.h"

namespace outpost::render {
namespace {

// The bytes are the stbtt_fontinfo itself, so the header needs no stb include; the const overload
// expects them sized already.
stbtt_fontinfo& Info(std::vector<std::uint8_t>& storage) {
    if (storage.size() < sizeof(stbtt_fontinfo)) storage.resize(sizeof(stbtt_fontinfo));
    return *reinterpret_cast<stbtt_fontinfo*>(storage.data());
}
const stbtt_fontinfo& Info(const std::vector<std::uint8_t>& storage) {
    return *reinterpret_cast<const stbtt_fontinfo*>(storage.data());
}

// Every code point the interface writes, in ascending order.
const std::vector<char32_t>& InterfaceCharset() {
    static const std::vector<char32_t> cps = [] {
        std::vector<char32_t> all;
        for (const CodepointRange& r : kInterfaceCharset)
            for (char32_t c = r.first; c <= r.last; ++c) all.push_back(c);
        std::sort(all.begin(), all.end());
        return all;
    }();
    return cps;
}

}  // namespace

char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return U'\uFFFD';
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        i = s.size();
        return U'\uFFFD';
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stops at the offending byte without consuming it: C3 41 gives U+FFFD, then 'A' on
            // the next call.
            i += static_cast<std::size_t>(k);
            return U'\uFFFD';
        }
        // E2 80 93 builds up as 0x2, 0x80, 0x2013, the en dash.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::string FontAtlas::FindFont(std::string* searched) {
    // A set variable is final: if its file is absent the result is empty and the folders are not
    // tried.
    if (const char* env = std::getenv("OUTPOST_FONT"); env && *env) {
        if (searched) *searched = std::string("$OUTPOST_FONT=") + env;
        return engine::Storage::FileExists(env) ? std::string(env) : std::string();
    }
    std::vector<std::string> dirs = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                     "/usr/share/fonts/TTF", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home && *home)
        dirs.push_back(std::string(home) + "/.local/share/fonts");
    const char* files[] = {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"};
    std::string list;
    // Files are the outer loop, so bold in the last folder still beats regular in the first.
    for (const char* f : files)
        for (const std::string& d : dirs) {
            std::string p = d + "/" + f;
            if (engine::Storage::FileExists(p)) return p;
        }
    for (const std::string& d : dirs) list += (list.empty() ? "" : ", ") + d;
    if (searched) *searched = list;
    return {};
}

bool FontAtlas::Load(const std::string& path, std::string* error) {
    std::string bytes;
    if (!engine::Storage::ReadTextFile(path, bytes)) {
        if (error) *error = "cannot read the font file " + path;
        return false;
    }
    // stb keeps a pointer into these bytes, so fontData_ must stay unchanged for as long as info_
    // is used.
    fontData_.assign(bytes.begin(), bytes.end());
    stbtt_fontinfo& info = Info(info_);
    // stb reads a four-byte tag at the start, so shorter data is refused first.
    const int offset = fontData_.size() >= 4 ? stbtt_GetFontOffsetForIndex(fontData_.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, fontData_.data(), offset)) {
        if (error) *error = "the file " + path + " is not a TrueType font";
        return false;
    }
    scale_ = stbtt_ScaleForPixelHeight(&info, kBaseSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale_;
    descent_ = static_cast<float>(desc) * scale_;
    lineGap_ = static_cast<float>(gap) * scale_;

    // Shelf packing into a square atlas; 1024 holds the whole character set at the base size.
    width_ = height_ = 1024;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
    glyphs_.clear();
    missing_.clear();
    ahead_ = 0;
    // Shelf packing in the set's order, from each glyph's box as stb pads it for its distances.
    slots_.clear();
    const int pad = static_cast<int>(kSpread);
    int penX = 1, penY = 1, shelf = 0;
    bool full = false;
    for (char32_t cp : InterfaceCharset()) {
        const int gi = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Glyph 0 is the font's missing-glyph shape. Such characters get no slot and later draw as
        // '?', but U+FFFD keeps glyph 0 as its picture.
        if (gi == 0 && cp != U'\uFFFD') continue;
        int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, gi, scale_, scale_, 0.0f, 0.0f, &ix0, &iy0, &ix1, &iy1);
        // The entry is made before the emptiness check, so a space has a slot at -1, -1 and still
        // gets its advance.
        Slot& slot = slots_[cp];
        if (ix0 == ix1 || iy0 == iy1) continue;  // nothing to draw (a space)
        const int w = ix1 - ix0 + 2 * pad, h = iy1 - iy0 + 2 * pad;
        // A 30-texel box at penX 1000 would need 1031 columns, so it opens a new shelf below the
        // tallest box of this one.
        if (penX + w + 1 > width_) {
            penX = 1;
            penY += shelf + 1;
            shelf = 0;
        }
        if (full || penY + h + 1 > height_) {
            full = true;  // atlas full: the rest fall back to '?'
            // -2 tells Rasterise there was no room, as opposed to -1 for a blank glyph.
            slot.y = -2;
            continue;
        }
        slot = {penX, penY};
        penX += w + 1;
        shelf = std::max(shelf, h);
    }
    changedFirst_ = changedLast_ = 0;
    return true;
}

const Glyph* FontAtlas::Rasterise(char32_t cp) const {
    if (info_.empty()) return nullptr;
    const auto slot = slots_.find(cp);
    if (slot == slots_.end() || slot->second.y == -2) return nullptr;  // not in the set or the font, or no room
    const stbtt_fontinfo& info = Info(info_);
    const int gi = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    const int pad = static_cast<int>(kSpread);
    const unsigned char onEdge = 128;
    // The edge is 128 and each pixel of distance is 127 / 6, about 21, so 6 pixels inside reaches
    // 255 and 6 outside reaches 1.
    const float distScale = 127.0f / kSpread;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, gi, &adv, &lsb);
    Glyph g{};
    g.advance = static_cast<float>(adv) * scale_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale_, gi, pad, onEdge, distScale, &w, &h, &xoff, &yoff);
    // A blank glyph skips this and keeps a zero rectangle with its advance. Otherwise w and h must
    // match the box Load reserved, which is why both use kSpread as padding.
    if (sdf && w > 0 && h > 0 && slot->second.x >= 0) {
        const int penX = slot->second.x, penY = slot->second.y;
        for (int y = 0; y < h; ++y)
            std::copy_n(sdf + static_cast<std::ptrdiff_t>(y) * w, w,
                        pixels_.begin() + static_cast<std::ptrdiff_t>(penY + y) * width_ + penX);
        if (changedLast_ <= changedFirst_) {
            changedFirst_ = penY;
            changedLast_ = penY + h;
        } else {
            changedFirst_ = std::min(changedFirst_, penY);
            changedLast_ = std::max(changedLast_, penY + h);
        }
        g.u0 = static_cast<float>(penX) / static_cast<float>(width_);
        g.v0 = static_cast<float>(penY) / static_cast<float>(height_);
        g.u1 = static_cast<float>(penX + w) / static_cast<float>(width_);
        g.v1 = static_cast<float>(penY + h) / static_cast<float>(height_);
        // stb gives offsets with y down from the baseline; the interface has y up.
        g.x0 = static_cast<float>(xoff);
        g.x1 = static_cast<float>(xoff + w);
        g.y1 = static_cast<float>(-yoff);
        // With yoff -30 and h 40, y1 is 30 and y0 is -10.
        g.y0 = static_cast<float>(-(yoff + h));
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return &(glyphs_[cp] = g);
}

// References stay valid as more glyphs are added, since unordered_map doesn't move its elements,
// but Load clears them.
const Glyph& FontAtlas::Find(char32_t cp) const {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    if (!missing_.count(cp)) {
        if (const Glyph* g = Rasterise(cp)) return *g;
        missing_.insert(cp);
    }
    // If '?' itself is missing, the recursion ends at the zero-sized empty_.
    return cp != U'?' ? Find(U'?') : empty_;
}

bool FontAtlas::RasteriseAhead(int count) const {
    const auto& set = InterfaceCharset();
    // Characters already tried don't use up `count`, while one the font lacks does, since finding
    // that out is also a try.
    for (; ahead_ < set.size() && count > 0; ++ahead_)
        if (!glyphs_.count(set[ahead_]) && !missing_.count(set[ahead_])) {
            Find(set[ahead_]);
            --count;
        }
    return ahead_ < set.size();
}

bool FontAtlas::TakeChangedRows(int& first, int& last) const {
    if (changedLast_ <= changedFirst_) return false;
    first = changedFirst_;
    last = changedLast_;
    changedFirst_ = changedLast_ = 0;
    return true;
}

float FontAtlas::Kerning(char32_t a, char32_t b) const {
    if (info_.empty()) return 0.0f;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&Info(info_), static_cast<int>(a), static_cast<int>(b))) *
           scale_;
}

float FontAtlas::Measure(std::string_view s) const {
    float w = 0;
    char32_t prev = 0;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = NextCodepoint(s, i);
        // Text after the first line break adds nothing to the width.
        if (cp == U'\n') break;
        if (prev) w += Kerning(prev, cp);
        w += Find(cp).advance;
        prev = cp;
    }
    return w;
}

}  // namespace outpost::render
