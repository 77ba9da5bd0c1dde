#pragma once
// Things that stand on the ground, checked against it. The player and the soldiers walk on the
// ground, and the trigger volumes they must enter (a building's zone, a drop, the flag's capture
// area) reach only a little above the place they stand at: a barracks, a battle position or a
// flag set two units up loads, plays, and can never be reached, so the level is never won.
#include <string>

#include "platform/math.h"

namespace engine {
class NavMesh;
}

namespace outpost::content {

// How far below and above the ground's height a kind of thing may be put [world units].
struct HeightBand {
    float below = 0.0f;
    float above = 0.0f;
    const char* what = "";  // what stands in it, for the message
    const char* why = "";   // what goes wrong outside it
};

// The player's spawn, buildings, battle and mortar positions, drops, enemies and the flag: on
// the ground itself, give or take what a designer's rounding puts there.
inline constexpr HeightBand kStandsOnGround{
    0.25f, 0.25f, "what stands on the ground",
    "the player and the soldiers walk on the ground and could never reach it there"};
// Obstacles' centres and fire sources' ends: anywhere in the field's air, not far below it.
inline constexpr HeightBand kInTheField{1.0f, 20.0f, "the field", "nobody could reach it"};

// Empty when y lies within `band` of the ground at groundY; otherwise the fault, starting "lies
// outside the height band".
std::string HeightBandFault(float y, float groundY, const HeightBand& band);

// Whether a walk over `mesh` from `start` ends inside the box trigger of `size` (x, z) standing
// at `center`: the flag's capture area is entered, not merely approached.
bool WalkEndsInside(const engine::NavMesh& mesh, engine::Vector3 start, engine::Vector3 center, engine::Vector2 size);

}  // namespace outpost::content
