#include "render/texture_library.h"

#include <algorithm>
#include <cmath>

#include "platform/render_model/texture_recipe.h"

namespace outpost::render {
namespace {

constexpr int N = kTextureSize;

TextureImage Paint(const engine::TextureRecipe& recipe) {
    TextureImage t;
    t.name = recipe.name;
    t.worldTiling = recipe.worldTiling;
    t.translucent = recipe.translucent;
    t.rgba.resize(static_cast<std::size_t>(N) * N * 4);
    auto to8 = [](float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.f)); };
    std::uint8_t* out = t.rgba.data();
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const engine::Color c = recipe.paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            *out++ = to8(c.r);
            *out++ = to8(c.g);
            *out++ = to8(c.b);
            *out++ = to8(c.a);
        }
    return t;
}

}  // namespace

const std::vector<TextureImage>& TextureLibrary() {
    static std::vector<TextureImage> painted;
    static unsigned paintedAt = 0;
    if (paintedAt != engine::TextureRegistrations()) {
        paintedAt = engine::TextureRegistrations();
        painted.clear();
        for (const engine::TextureRecipe& recipe : engine::RegisteredTextures())
            if (recipe.paint) painted.push_back(Paint(recipe));
    }
    return painted;
}

}  // namespace outpost::render
