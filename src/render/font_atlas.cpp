#include "render/font_atlas.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/storage.h"
#include "render/font_charset.h"

namespace outpost::render {
namespace {

stbtt_fontinfo& Info(std::vector<std::uint8_t>& storage) {
    if (storage.size() < sizeof(stbtt_fontinfo)) storage.resize(sizeof(stbtt_fontinfo));
    return *reinterpret_cast<stbtt_fontinfo*>(storage.data());
}
const stbtt_fontinfo& Info(const std::vector<std::uint8_t>& storage) {
    return *reinterpret_cast<const stbtt_fontinfo*>(storage.data());
}

std::vector<char32_t> Charset() {
    std::vector<char32_t> cps;
    for (const CodepointRange& r : kInterfaceCharset)
        for (char32_t c = r.first; c <= r.last; ++c) cps.push_back(c);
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
            i += static_cast<std::size_t>(k);
            return U'\uFFFD';
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::string FontAtlas::FindFont(std::string* searched) {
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read the font file " + path;
        return false;
    }
    fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo& info = Info(info_);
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
    const int pad = static_cast<int>(kSpread);
    const unsigned char onEdge = 128;
    const float distScale = 127.0f / kSpread;
    int penX = 1, penY = 1, shelf = 0;
    glyphs_.clear();
    for (char32_t cp : Charset()) {
        const int gi = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (gi == 0 && cp != U'\uFFFD') continue;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, gi, &adv, &lsb);
        Glyph g{};
        g.advance = static_cast<float>(adv) * scale_;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale_, gi, pad, onEdge, distScale, &w, &h, &xoff, &yoff);
        if (sdf && w > 0 && h > 0) {
            if (penX + w + 1 > width_) {
                penX = 1;
                penY += shelf + 1;
                shelf = 0;
            }
            if (penY + h + 1 > height_) {
                stbtt_FreeSDF(sdf, nullptr);
                break;  // atlas full: the rest fall back to '?'
            }
            for (int y = 0; y < h; ++y)
                std::copy_n(sdf + static_cast<std::ptrdiff_t>(y) * w, w,
                            pixels_.begin() + static_cast<std::ptrdiff_t>(penY + y) * width_ + penX);
            g.u0 = static_cast<float>(penX) / static_cast<float>(width_);
            g.v0 = static_cast<float>(penY) / static_cast<float>(height_);
            g.u1 = static_cast<float>(penX + w) / static_cast<float>(width_);
            g.v1 = static_cast<float>(penY + h) / static_cast<float>(height_);
            // stb gives offsets with y down from the baseline; the interface has y up.
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + w);
            g.y1 = static_cast<float>(-yoff);
            g.y0 = static_cast<float>(-(yoff + h));
            penX += w + 1;
            shelf = std::max(shelf, h);
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        glyphs_[cp] = g;
    }
    auto q = glyphs_.find(U'?');
    fallback_ = q != glyphs_.end() ? q->second : Glyph{};
    return true;
}

const Glyph& FontAtlas::Find(char32_t cp) const {
    auto it = glyphs_.find(cp);
    return it != glyphs_.end() ? it->second : fallback_;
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
        if (cp == U'\n') break;
        if (prev) w += Kerning(prev, cp);
        w += Find(cp).advance;
        prev = cp;
    }
    return w;
}

}  // namespace outpost::render
