#pragma once
// The textures the game registered (platform/render_model/texture_recipe.h), painted. All share
// one size and live in one texture array, so textured and plain models of one shape still draw in
// a single call.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render_model/texture_recipe.h"

namespace outpost::render {

inline constexpr int kTextureSize = engine::kTextureSize;

struct TextureImage {
    std::string name;
    std::vector<std::uint8_t> rgba;  // kTextureSize x kTextureSize, row 0 at v = 0
    // The smaller levels, halved each time down to 1 x 1: each texel the rounded mean of the four
    // beneath it. Made here because a GPU driver on the processor (llvmpipe, SwiftShader) takes far
    // longer to make them than this does.
    std::vector<std::vector<std::uint8_t>> mips;
    float worldTiling = 0.0f;  // as engine::TextureRecipe::worldTiling
    bool translucent = false;  // has see-through parts: drawn in the blended pass
};

// Every registered texture, in registration order; painted again when the registrations change.
const std::vector<TextureImage>& TextureLibrary();

}  // namespace outpost::render
