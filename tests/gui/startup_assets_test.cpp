// What the interface font and the painted textures look like does not depend on when they are
// made: the atlas rasterises a glyph the first time text asks for it, in whatever order, and the
// textures the game registers paint the same texels as they always have.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "models/game_textures.h"
#include "render/font_atlas.h"
#include "render/font_charset.h"
#include "render/texture_library.h"

namespace outpost::render {
namespace {

struct Digest {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    template <typename T>
    void Add(const T& v) {
        Add(&v, sizeof v);
    }
};

std::vector<char32_t> Charset() {
    std::vector<char32_t> all;
    for (const CodepointRange& r : kInterfaceCharset)
        for (char32_t c = r.first; c <= r.last; ++c) all.push_back(c);
    return all;
}

// The glyph's own texels and its metrics, wherever in the atlas it was packed.
void AddGlyph(Digest& d, const FontAtlas& font, char32_t cp) {
    const Glyph& g = font.Find(cp);
    const int x0 = static_cast<int>(g.u0 * static_cast<float>(font.width()) + 0.5f);
    const int y0 = static_cast<int>(g.v0 * static_cast<float>(font.height()) + 0.5f);
    const int x1 = static_cast<int>(g.u1 * static_cast<float>(font.width()) + 0.5f);
    const int y1 = static_cast<int>(g.v1 * static_cast<float>(font.height()) + 0.5f);
    for (int y = y0; y < y1; ++y)
        d.Add(font.pixels().data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(font.width()) + x0,
              static_cast<std::size_t>(x1 - x0));
    for (float f : {g.x0, g.y0, g.x1, g.y1, g.advance}) d.Add(f);
}

TEST(StartupAssets, EveryGlyphLooksTheSameInWhateverOrderTextAsksForIt) {
    const std::string path = FontAtlas::FindFont();
    if (path.empty()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    FontAtlas forward, backward;
    std::string error;
    ASSERT_TRUE(forward.Load(path, &error)) << error;
    ASSERT_TRUE(backward.Load(path, &error)) << error;
    const std::vector<char32_t> all = Charset();
    for (auto it = all.rbegin(); it != all.rend(); ++it) backward.Find(*it);
    Digest a, b;
    for (char32_t cp : all) {
        AddGlyph(a, forward, cp);
        AddGlyph(b, backward, cp);
    }
    EXPECT_EQ(a.value, b.value);
    if (path.find("DejaVuSans-Bold.ttf") != std::string::npos) {
        EXPECT_EQ(a.value, 12214241107495423977ull) << "the glyphs the interface has always drawn";
    }
}

TEST(StartupAssets, TheGameTexturesPaintTheTexelsTheyAlwaysHave) {
    models::RegisterGameTextures();
    Digest d;
    for (const TextureImage& t : TextureLibrary()) {
        d.Add(t.name.data(), t.name.size());
        d.Add(t.rgba.data(), t.rgba.size());
        d.Add(t.worldTiling);
        d.Add(t.translucent);
    }
    EXPECT_EQ(d.value, 4957143613342350992ull);
}

}  // namespace
}  // namespace outpost::render
