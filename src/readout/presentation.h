#pragma once
// Marks a piece of the scene that only shows the game to the player (counters, banners, signs,
// the first-steps pointer): it holds no game state and no rule reads it, so the run's state hash
// leaves the object and everything under it out. Runs with and without these pieces stay the
// same run.
#include "platform/component.h"

namespace outpost {

class Presentation final : public engine::Component {};

// Whether `object` is such a piece.
bool IsPresentation(const engine::GameObject& object);

}  // namespace outpost
