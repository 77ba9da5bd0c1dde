#pragma once
// Tools for painting textures texel by texel (see texture_recipe.h): colour mixing, tileable
// noise and signed distances to shapes, all in texel units of a kTextureSize square.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render_model/texture_recipe.h"

namespace engine::paint {

inline constexpr float kPi = 3.14159265358979f;

Color Mix(Color x, Color y, float t);  // t clamped to [0, 1]
Color Hex(unsigned rgb, float a = 1);  // 0xRRGGBB
// A repeatable value in [0, 1] for a texel and a seed.
float Rand(int x, int y, std::uint32_t seed);
// Tileable value noise with `cells` cells across the texture, u and v in [0, 1].
float Noise(float u, float v, int cells, std::uint32_t seed);
// Three octaves of Noise.
float Fbm(float u, float v, int cells, std::uint32_t seed);
// Smooth inside test for a signed distance in texels (negative inside).
float Fill(float distance);

// A closed polygon in texels; Distance is signed, negative inside (even-odd rule).
struct Polygon {
    std::vector<Vector2> points;
    float Distance(float x, float y) const;
};
// A five-pointed star of outer radius r around (cx, cy), point up.
Polygon Star(float cx, float cy, float r);

}  // namespace engine::paint
