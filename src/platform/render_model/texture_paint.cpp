/*
 * Computes colours, repeatable noise and shape coverage for one texel at a time. Noise blends
 * hashed values from the corners of a grid cell, and Fbm adds three scales of it.
 * Polygon::Distance gives a signed distance, which Fill turns into coverage with a soft edge.
 * Nothing here keeps state between calls, so texels can be painted in any order.
 */
#include "platform/render_model/texture_paint.h"

#include <algorithm>
#include <cmath>

#include "platform/maths/portable_math.h"

namespace engine::paint {
namespace {

// Inlined by force into the noise, which asks four of them per texel: the browser build optimises
// for size and would call them, while its page waits for the textures.
[[gnu::always_inline]] inline std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t s) {
    std::uint32_t h = x * 374761393u + y * 668265263u + s * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// As std::clamp(t, 0, 1), which the browser build calls rather than inlines.
[[gnu::always_inline]] inline float Clamp01(float t) { return t < 0.0f ? 0.0f : (1.0f < t ? 1.0f : t); }

// Keeps the low 16 bits of the hash and divides by their largest value, so both 0 and 1 can come
// out.
[[gnu::always_inline]] inline float RandAt(int x, int y, std::uint32_t s) {
    return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), s) & 0xffff) / 65535.f;
}

}  // namespace

Color Mix(Color x, Color y, float t) {
    t = Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Color Hex(unsigned rgb, float a) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.f, static_cast<float>((rgb >> 8) & 255) / 255.f,
            static_cast<float>(rgb & 255) / 255.f, a};
}

float Rand(int x, int y, std::uint32_t s) { return RandAt(x, y, s); }

float Noise(float u, float v, int cells, std::uint32_t seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The cell's four corners, each drawn once (a texture paints hundreds of thousands of texels).
    const auto wrap = [cells](int i) { return i >= 0 && i < cells ? i : ((i % cells) + cells) % cells; };
    // Wrapping makes opposite edges share corners: with 4 cells, index 4 becomes 0 and -1 becomes
    // 3, so the texture repeats without a seam.
    const int left = wrap(x0), right = wrap(x0 + 1), bottom = wrap(y0), top = wrap(y0 + 1);
    const float c00 = RandAt(left, bottom, seed), c10 = RandAt(right, bottom, seed);
    const float c01 = RandAt(left, top, seed), c11 = RandAt(right, top, seed);
    // Eases the blend so its slope is zero at cell borders, which hides the grid; 0.25 becomes
    // 0.15625.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = c00 + (c10 - c00) * sx;
    const float b = c01 + (c11 - c01) * sx;
    return a + (b - a) * sy;
}

float Fbm(float u, float v, int cells, std::uint32_t seed) {
    // The weights add up to 1, which keeps the sum in Noise's range, and whole multiples of the
    // cell count keep it tileable.
    return 0.55f * Noise(u, v, cells, seed) + 0.3f * Noise(u, v, cells * 2, seed + 1) +
           0.15f * Noise(u, v, cells * 4, seed + 2);
}

// The edge is one texel wide: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Fill(float d) { return Clamp01(0.5f - d); }

float Polygon::Distance(float x, float y) const {
    float d = 1e9f, s = 1.0f;
    const std::size_t n = points.size();
    // j trails i and starts at the last point, so the closing edge is included. Without points the
    // loop is skipped and the result is a large positive distance, outside.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const float ex = points[j].x - points[i].x, ey = points[j].y - points[i].y;
        const float wx = x - points[i].x, wy = y - points[i].y;
        const float h = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        const float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // Crossing count decides inside (even-odd rule).
        const bool c1 = y >= points[i].y, c2 = y<points[j].y, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

Polygon Star(float cx, float cy, float r) {
    Polygon star;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and turns 36 degrees per point; even points lie on the outer radius,
        // odd ones at 0.42 of it.
        const float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        const float rr = (i % 2 == 0) ? r : r * 0.42f;
        star.points.push_back({cx + rr * engine::maths::Cos(a), cy + rr * engine::maths::Sin(a)});
    }
    return star;
}

}  // namespace engine::paint
