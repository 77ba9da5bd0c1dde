#pragma once
// A level seen from straight above, orthographic, as a designer's plan: the ground, the base's
// buildings and buy zones, the obstacles, the battle, mortar and enemy positions, the supply-drop
// points, the fire sources with their targets, the player's spawn, the flag and its win zone,
// each in a colour and symbol of its own, with a legend and a scale in world units. The base lies
// at the bottom and the enemy at the top, x to the right, as the player's camera shows them.
#include <cstddef>

#include "content/game_content.h"
#include "render/plan_canvas.h"

namespace outpost::render {
class FontAtlas;
}

namespace outpost::app {

inline constexpr float kPlanPixelsPerUnit = 14.0f;

// The plan of content.levels[level].
render::PlanCanvas DrawLevelPlan(const content::GameContent& content, std::size_t level, const render::FontAtlas& font);

}  // namespace outpost::app
