#pragma once
// Textures painted in code, so a game ships without image files: a game registers each of its
// textures by name with the colour of every texel ("flag_enemy", "ground", ...), and the renderer
// paints them all into one texture array when it starts, in registration order. The renderer
// itself knows no texture names.
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

inline constexpr int kTextureSize = 256;  // [texels] every painted texture is this square

// Marks a texture that repeats along its mesh's length (see TextureRecipe::worldTiling).
inline constexpr float kTileAlongLength = -1.0f;

struct TextureRecipe {
    std::string name;  // as a Material's Texture names it
    // The colour at a texel's centre (x, y in texels, y upward, row 0 at v = 0).
    std::function<Color(float x, float y)> paint;
    // Repeats per world unit when the texture follows the world's x and z instead of the mesh's
    // coordinates (ground cover that must not stretch with the plane); 0 uses the mesh's.
    // kTileAlongLength instead repeats the texture along the mesh's x once per width of the
    // mesh's z, so a long thin strip (a guide line) shows a row of square tiles instead of one
    // tile stretched over its whole length.
    float worldTiling = 0.0f;
    bool translucent = false;  // has see-through parts: drawn in the blended pass
};

// Adds `recipe`, or replaces the one of the same name in its place.
void RegisterTexture(TextureRecipe recipe);
const std::vector<TextureRecipe>& RegisteredTextures();
// Counts every registration, so a painted copy knows when it is out of date.
unsigned TextureRegistrations();

}  // namespace engine
