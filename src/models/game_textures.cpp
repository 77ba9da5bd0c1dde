#include "models/game_textures.h"

#include <algorithm>
#include <cmath>

#include "platform/maths/portable_math.h"
#include <utility>

#include "platform/render_model/texture_paint.h"

namespace outpost::models {
namespace {

using engine::Color;
using engine::paint::Fbm;
using engine::paint::Fill;
using engine::paint::Hex;
using engine::paint::kPi;
using engine::paint::Mix;
using engine::paint::Noise;
using engine::paint::Rand;

constexpr int N = engine::kTextureSize;

void Texture(const char* name, std::function<Color(float, float)> paint, float worldTiling = 0,
             bool translucent = false) {
    engine::RegisterTexture({name, std::move(paint), worldTiling, translucent});
}

// A flag cloth: a field colour, a band and a star emblem, with soft folds so it reads as fabric.
std::function<Color(float, float)> Flag(Color field, Color band, Color emblem) {
    constexpr float cx = N * 0.5f, cy = N * 0.52f, r = N * 0.26f;
    return [field, band, emblem, star = engine::paint::Star(cx, cy, r)](float x, float y) {
        const float u = x / N, v = y / N;
        Color c = field;
        if (std::abs(v - 0.5f) < 0.09f) c = band;
        // A texel more than a texel beyond the star's points is a whole texel outside it, where the
        // star adds nothing: only the texels near it ask for their distance to its ten edges.
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < (r + 1.0f) * (r + 1.0f))
            c = Mix(c, emblem, Fill(star.Distance(x, y)));
        const float fold = 0.9f + 0.1f * engine::maths::Sin(u * kPi * 5.0f + 0.6f);
        const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v)) < 0.03f ? 0.8f : 1.0f;
        return Color{c.r * fold * edge, c.g * fold * edge, c.b * fold * edge, 1};
    };
}

// Every recipe, registered (or registered again) with the engine.
void RegisterEachTexture() {
    // Ground cover: near white so the content's ground colour shows through, with patches of
    // lighter and darker grass and a fine grain. Four world units per repeat.
    Texture(
        "ground",
        [](float x, float y) {
            const float u = x / N, v = y / N;
            const float patches = Fbm(u, v, 4, 11);
            const float grain = Rand(static_cast<int>(x), static_cast<int>(y), 12);
            const float l = 0.86f + 0.2f * patches + 0.05f * grain;
            return Color{l, l * 1.01f, l * 0.97f, 1};
        },
        0.25f);
    Texture("flag_enemy", Flag(Hex(0xd23a2e), Hex(0x8e1d17), Hex(0x1e1e1e)));
    Texture("flag_allied", Flag(Hex(0x2f74d0), Hex(0x1d4f96), Hex(0xffffff)));
    // The scrolling guide line: a row of white chevrons on nothing, one per square tile along the
    // line, each pointing to -u. The line's material scrolls its offset up along u, which moves
    // the chevrons towards -u: the way they point.
    Texture(
        "line_arrows",
        [](float x, float y) {
            const float u = x / N, v = y / N;
            const float across = std::abs(v - 0.5f);
            const float d = std::abs((u - 0.32f) - across * 0.75f);
            const float inside = (across < 0.36f) ? Fill((d - 0.1f) * N) : 0.0f;
            return Color{1, 1, 1, inside * 0.9f};
        },
        engine::kTileAlongLength, true);
    Texture(
        "sand",
        [](float x, float y) {
            const float u = x / N, v = y / N;
            const float l =
                0.9f + 0.12f * Fbm(u, v, 8, 21) + 0.04f * Rand(static_cast<int>(x), static_cast<int>(y), 22);
            return Color{l, l * 0.97f, l * 0.9f, 1};
        },
        0.25f);
    Texture(
        "concrete",
        [](float x, float y) {
            const float u = x / N, v = y / N;
            const bool seam = engine::maths::Fmod(x, N / 2.0f) < 2 || engine::maths::Fmod(y, N / 2.0f) < 2;
            const float l = (seam ? 0.78f : 0.95f) + 0.06f * Fbm(u, v, 8, 31);
            return Color{l, l, l, 1};
        },
        0.25f);
    Texture("sandbag", [](float x, float y) {
        // Rows of rounded bags, staggered.
        const float rows = 4.0f;
        const float ry = y / N * rows;
        const int row = static_cast<int>(ry);
        const float fy = ry - static_cast<float>(row);
        const float fx = engine::maths::Fmod(x / N * 2.0f + (row % 2 ? 0.5f : 0.0f), 1.0f);
        const float bulge = engine::maths::Sin(fy * kPi) * engine::maths::Sin(fx * kPi);
        const float l = 0.62f + 0.38f * std::sqrt(std::max(bulge, 0.0f)) +
                        0.04f * Rand(static_cast<int>(x), static_cast<int>(y), 41);
        return Color{l, l, l, 1};
    });
    Texture("camo", [](float x, float y) {
        const float u = x / N, v = y / N;
        const float n = Fbm(u, v, 4, 51);
        Color c = n < 0.42f ? Hex(0x4d5a2c) : n < 0.55f ? Hex(0x7b8a46) : n < 0.66f ? Hex(0x3a3322) : Hex(0x9aa266);
        return Mix(c, Hex(0xffffff), 0.35f);
    });
    Texture("wood", [](float x, float y) {
        const float u = x / N, v = y / N;
        const float planks = engine::maths::Fmod(u * 4.0f, 1.0f);
        const float grain = 0.5f + 0.5f * engine::maths::Sin((v * 30.0f + 3.0f * Fbm(u, v, 4, 61)) * kPi);
        float l = 0.8f + 0.15f * grain;
        if (planks < 0.03f) l *= 0.6f;
        return Color{l, l * 0.92f, l * 0.85f, 1};
    });
    Texture("metal", [](float x, float y) {
        const float u = x / N, v = y / N;
        const float ribs = 0.5f + 0.5f * engine::maths::Cos(u * kPi * 16.0f);
        const float l = 0.82f + 0.12f * ribs + 0.04f * Noise(u, v, 16, 71);
        return Color{l, l, l, 1};
    });
    Texture("helipad", [](float x, float y) {
        const float u = x / N - 0.5f, v = y / N - 0.5f;
        const float r = std::sqrt(u * u + v * v);
        Color c = Hex(0x4a4f55);
        if (std::abs(r - 0.42f) < 0.03f) c = Hex(0xf2f2f2);
        // The H.
        const bool bar = std::abs(v) < 0.04f && std::abs(u) < 0.16f;
        const bool legs = std::abs(std::abs(u) - 0.16f) < 0.05f && std::abs(v) < 0.25f;
        if (bar || legs) c = Hex(0xf2f2f2);
        return c;
    });
    Texture("cross", [](float x, float y) {
        const float u = x / N - 0.5f, v = y / N - 0.5f;
        const bool arm = (std::abs(u) < 0.11f && std::abs(v) < 0.32f) || (std::abs(v) < 0.11f && std::abs(u) < 0.32f);
        return arm ? Hex(0xe0322b) : Hex(0xf7f7f7);
    });
    Texture("stripes", [](float x, float y) {
        const bool band = engine::maths::Fmod((x + y) / N * 4.0f, 1.0f) < 0.5f;
        return band ? Hex(0xf2c230) : Hex(0x2a2a2a);
    });
    Texture("checker", [](float x, float y) {
        const bool odd = (static_cast<int>(x / (N / 8)) + static_cast<int>(y / (N / 8))) % 2;
        return odd ? Hex(0xcfcfcf) : Hex(0xffffff);
    });
    Texture(
        "target",
        [](float x, float y) {
            const float u = x / N - 0.5f, v = y / N - 0.5f;
            const float r = std::sqrt(u * u + v * v);
            const float ring = std::abs(engine::maths::Fmod(r, 0.16f) - 0.08f);
            return Color{1, 1, 1, r < 0.48f && ring < 0.025f ? 1.0f : 0.0f};
        },
        0.0f, true);
}

}  // namespace

void RegisterGameTextures() {
    // The recipes never change, and each registration marks the painted textures out of date:
    // registering them at every scene build would repaint and upload every texture at each level
    // start, restart and reload.
    static const bool registered = (RegisterEachTexture(), true);
    (void)registered;
}

}  // namespace outpost::models
