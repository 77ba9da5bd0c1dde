#pragma once
// The game's painted textures: ground covers, flags, the guide line's chevrons, building
// surfaces. Registered with the engine before the renderer starts.

namespace outpost::models {

void RegisterGameTextures();

}  // namespace outpost::models
