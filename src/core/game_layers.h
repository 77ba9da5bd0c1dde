#pragma once
// The physics layers whose numbers the code has built in: the behaviours' queries use these
// masks, and the content's layer table must give these names these numbers (its loader checks).

namespace outpost {

struct FixedLayer {
    const char* name;  // as the content's layer table names it
    int number;
    const char* why;  // what the code puts on it, for the loader's messages

    constexpr int mask() const { return 1 << number; }
};

namespace game_layers {
inline constexpr FixedLayer kPlayer{"Player", 6, "the player's collider"};
inline constexpr FixedLayer kObstacle{"Obstacle", 9, "obstacles that block picking up a wounded soldier"};
inline constexpr FixedLayer kSoldier{"Soldier", 10, "soldiers' colliders, which blasts look for"};
inline constexpr FixedLayer kToken{"Token", 11, "field tokens, which token piles count"};
inline constexpr FixedLayer kFixed[] = {kPlayer, kObstacle, kSoldier, kToken};
}  // namespace game_layers

}  // namespace outpost
