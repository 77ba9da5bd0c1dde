#pragma once
// The textures the content names ("flag_enemy", "line_arrows", "ground", ...), painted in code so
// the game ships without image files. All share one size and live in one texture array, so
// textured and plain models of one shape still draw in a single call.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace outpost::render {

inline constexpr int kTextureSize = 256;

struct TextureImage {
    std::string name;
    std::vector<std::uint8_t> rgba;  // kTextureSize x kTextureSize, row 0 at v = 0
    // Repeats per world unit when the texture follows the world's x and z instead of the mesh's
    // coordinates (ground cover that must not stretch with the plane); 0 uses the mesh's.
    // A negative value instead repeats the texture along the mesh's x once per width of the
    // mesh's z, so a long thin strip (the war zone line) shows a row of square tiles instead of one
    // tile stretched over its whole length.
    float worldTiling = 0.0f;
    bool translucent = false;  // has see-through parts: drawn in the blended pass
};

// Every texture the renderer knows, in layer order.
const std::vector<TextureImage>& TextureLibrary();

}  // namespace outpost::render
