#include "render/texture_library.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace outpost::render {
namespace {

constexpr int N = kTextureSize;
constexpr float kPi = 3.14159265358979f;

struct Rgba {
    float r, g, b, a;
};
Rgba Mix(Rgba x, Rgba y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
Rgba Hex(unsigned rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.f, static_cast<float>((rgb >> 8) & 255) / 255.f,
            static_cast<float>(rgb & 255) / 255.f, a};
}

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t s) {
    std::uint32_t h = x * 374761393u + y * 668265263u + s * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float Rand(int x, int y, std::uint32_t s) {
    return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), s) & 0xffff) / 65535.f;
}

// Tileable value noise with `cells` cells across the texture.
float Noise(float u, float v, int cells, std::uint32_t seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) { return Rand(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}
float Fbm(float u, float v, int cells, std::uint32_t seed) {
    return 0.55f * Noise(u, v, cells, seed) + 0.3f * Noise(u, v, cells * 2, seed + 1) +
           0.15f * Noise(u, v, cells * 4, seed + 2);
}

// Smooth inside test for a signed distance in texels (negative inside).
float Fill(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Signed distance from (x, y) to a closed polygon (negative inside), in texels.
float PolygonDistance(float x, float y, const float (*pts)[2], int n) {
    float d = 1e9f, s = 1.0f;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float ex = pts[j][0] - pts[i][0], ey = pts[j][1] - pts[i][1];
        const float wx = x - pts[i][0], wy = y - pts[i][1];
        const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // Crossing count decides inside (even-odd rule).
        const bool c1 = y >= pts[i][1], c2 = y<pts[j][1], c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// A five-pointed star of outer radius r around (cx, cy), point up: signed distance in texels.
float StarDistance(float x, float y, float cx, float cy, float r) {
    float pts[10][2];
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        const float rr = (i % 2 == 0) ? r : r * 0.42f;
        pts[i][0] = cx + rr * std::cos(a);
        pts[i][1] = cy + rr * std::sin(a);
    }
    return PolygonDistance(x, y, pts, 10);
}

// Marks a texture that repeats along its mesh's length (see TextureImage::worldTiling).
constexpr float kTileAlongLength = -1.0f;

using Painter = std::function<Rgba(float x, float y)>;  // texel centre coordinates, y upward

TextureImage Paint(std::string name, const Painter& p, float worldTiling = 0, bool translucent = false) {
    TextureImage t;
    t.name = std::move(name);
    t.worldTiling = worldTiling;
    t.translucent = translucent;
    t.rgba.resize(static_cast<std::size_t>(N) * N * 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            Rgba c = p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            auto to8 = [](float f) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.f));
            };
            std::size_t i = (static_cast<std::size_t>(y) * N + x) * 4;
            t.rgba[i] = to8(c.r);
            t.rgba[i + 1] = to8(c.g);
            t.rgba[i + 2] = to8(c.b);
            t.rgba[i + 3] = to8(c.a);
        }
    return t;
}

// A flag cloth: a field colour, a band and a star emblem, with soft folds so it reads as fabric.
Rgba Flag(float x, float y, Rgba field, Rgba band, Rgba emblem) {
    const float u = x / N, v = y / N;
    Rgba c = field;
    if (std::abs(v - 0.5f) < 0.09f) c = band;
    const float star = StarDistance(x, y, N * 0.5f, N * 0.52f, N * 0.26f);
    c = Mix(c, emblem, Fill(star));
    const float fold = 0.9f + 0.1f * std::sin(u * kPi * 5.0f + 0.6f);
    const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v)) < 0.03f ? 0.8f : 1.0f;
    return {c.r * fold * edge, c.g * fold * edge, c.b * fold * edge, 1};
}

std::vector<TextureImage> Build() {
    std::vector<TextureImage> all;
    // Ground cover: near white so the content's ground colour shows through, with patches of
    // lighter and darker grass and a fine grain. Four world units per repeat.
    all.push_back(Paint(
        "ground",
        [](float x, float y) {
            const float u = x / N, v = y / N;
            const float patches = Fbm(u, v, 4, 11);
            const float grain = Rand(static_cast<int>(x), static_cast<int>(y), 12);
            const float l = 0.86f + 0.2f * patches + 0.05f * grain;
            return Rgba{l, l * 1.01f, l * 0.97f, 1};
        },
        0.25f));
    all.push_back(
        Paint("flag_enemy", [](float x, float y) { return Flag(x, y, Hex(0xd23a2e), Hex(0x8e1d17), Hex(0x1e1e1e)); }));
    all.push_back(
        Paint("flag_allied", [](float x, float y) { return Flag(x, y, Hex(0x2f74d0), Hex(0x1d4f96), Hex(0xffffff)); }));
    // The scrolling guide line: a row of white chevrons on nothing, one per square tile along the
    // line, each pointing to -u. The line's material scrolls its offset up along u, which moves
    // the chevrons towards -u: the way they point.
    all.push_back(Paint(
        "line_arrows",
        [](float x, float y) {
            const float u = x / N, v = y / N;
            const float across = std::abs(v - 0.5f);
            const float d = std::abs((u - 0.32f) - across * 0.75f);
            const float inside = (across < 0.36f) ? Fill((d - 0.1f) * N) : 0.0f;
            return Rgba{1, 1, 1, inside * 0.9f};
        },
        kTileAlongLength, true));
    all.push_back(Paint(
        "sand",
        [](float x, float y) {
            const float u = x / N, v = y / N;
            const float l =
                0.9f + 0.12f * Fbm(u, v, 8, 21) + 0.04f * Rand(static_cast<int>(x), static_cast<int>(y), 22);
            return Rgba{l, l * 0.97f, l * 0.9f, 1};
        },
        0.25f));
    all.push_back(Paint(
        "concrete",
        [](float x, float y) {
            const float u = x / N, v = y / N;
            const bool seam = std::fmod(x, N / 2.0f) < 2 || std::fmod(y, N / 2.0f) < 2;
            const float l = (seam ? 0.78f : 0.95f) + 0.06f * Fbm(u, v, 8, 31);
            return Rgba{l, l, l, 1};
        },
        0.25f));
    all.push_back(Paint("sandbag", [](float x, float y) {
        // Rows of rounded bags, staggered.
        const float rows = 4.0f;
        const float ry = y / N * rows;
        const int row = static_cast<int>(ry);
        const float fy = ry - static_cast<float>(row);
        const float fx = std::fmod(x / N * 2.0f + (row % 2 ? 0.5f : 0.0f), 1.0f);
        const float bulge = std::sin(fy * kPi) * std::sin(fx * kPi);
        const float l = 0.62f + 0.38f * std::sqrt(std::max(bulge, 0.0f)) +
                        0.04f * Rand(static_cast<int>(x), static_cast<int>(y), 41);
        return Rgba{l, l, l, 1};
    }));
    all.push_back(Paint("camo", [](float x, float y) {
        const float u = x / N, v = y / N;
        const float n = Fbm(u, v, 4, 51);
        Rgba c = n < 0.42f ? Hex(0x4d5a2c) : n < 0.55f ? Hex(0x7b8a46) : n < 0.66f ? Hex(0x3a3322) : Hex(0x9aa266);
        return Mix(c, Hex(0xffffff), 0.35f);
    }));
    all.push_back(Paint("wood", [](float x, float y) {
        const float u = x / N, v = y / N;
        const float planks = std::fmod(u * 4.0f, 1.0f);
        const float grain = 0.5f + 0.5f * std::sin((v * 30.0f + 3.0f * Fbm(u, v, 4, 61)) * kPi);
        float l = 0.8f + 0.15f * grain;
        if (planks < 0.03f) l *= 0.6f;
        return Rgba{l, l * 0.92f, l * 0.85f, 1};
    }));
    all.push_back(Paint("metal", [](float x, float y) {
        const float u = x / N, v = y / N;
        const float ribs = 0.5f + 0.5f * std::cos(u * kPi * 16.0f);
        const float l = 0.82f + 0.12f * ribs + 0.04f * Noise(u, v, 16, 71);
        return Rgba{l, l, l, 1};
    }));
    all.push_back(Paint("helipad", [](float x, float y) {
        const float u = x / N - 0.5f, v = y / N - 0.5f;
        const float r = std::sqrt(u * u + v * v);
        Rgba c = Hex(0x4a4f55);
        if (std::abs(r - 0.42f) < 0.03f) c = Hex(0xf2f2f2);
        // The H.
        const bool bar = std::abs(v) < 0.04f && std::abs(u) < 0.16f;
        const bool legs = std::abs(std::abs(u) - 0.16f) < 0.05f && std::abs(v) < 0.25f;
        if (bar || legs) c = Hex(0xf2f2f2);
        return c;
    }));
    all.push_back(Paint("cross", [](float x, float y) {
        const float u = x / N - 0.5f, v = y / N - 0.5f;
        const bool arm = (std::abs(u) < 0.11f && std::abs(v) < 0.32f) || (std::abs(v) < 0.11f && std::abs(u) < 0.32f);
        return arm ? Hex(0xe0322b) : Hex(0xf7f7f7);
    }));
    all.push_back(Paint("stripes", [](float x, float y) {
        const bool band = std::fmod((x + y) / N * 4.0f, 1.0f) < 0.5f;
        return band ? Hex(0xf2c230) : Hex(0x2a2a2a);
    }));
    all.push_back(Paint("checker", [](float x, float y) {
        const bool odd = (static_cast<int>(x / (N / 8)) + static_cast<int>(y / (N / 8))) % 2;
        return odd ? Hex(0xcfcfcf) : Hex(0xffffff);
    }));
    all.push_back(Paint(
        "target",
        [](float x, float y) {
            const float u = x / N - 0.5f, v = y / N - 0.5f;
            const float r = std::sqrt(u * u + v * v);
            const float ring = std::abs(std::fmod(r, 0.16f) - 0.08f);
            return Rgba{1, 1, 1, r < 0.48f && ring < 0.025f ? 1.0f : 0.0f};
        },
        0.0f, true));
    return all;
}

}  // namespace

const std::vector<TextureImage>& TextureLibrary() {
    static const std::vector<TextureImage> all = Build();
    return all;
}

}  // namespace outpost::render
