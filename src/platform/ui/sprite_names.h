#pragma once
// The game's own names for the shapes the renderer draws. The renderer knows its shapes by what
// they look like ("rect", "rounded", "circle", "ring", "arrow", "shield", "star", "cross", "heart",
// "diamond", "triangle", "pill", "glow", "token", "soldier"); a game names its sprites as it likes
// ("coin", "pointer") and registers each name here before it draws, so the renderer never needs to
// know them.
#include <string>
#include <string_view>

namespace engine {

struct SpriteName {
    std::string name;         // as an Image's sprite spells it
    std::string shape;        // one of the renderer's shapes
    bool pointsDown = false;  // an arrow that points straight down rather than away from the centre
};

// Adds or replaces `sprite.name`.
void RegisterSprite(SpriteName sprite);
// Null for a name nobody registered.
const SpriteName* FindSprite(std::string_view name);

}  // namespace engine
