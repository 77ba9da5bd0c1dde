#pragma once
// Which music plays, read from the game after each frame: the base loop while the level is
// being introduced, while the player is down and once the last enemy has fallen; the battle loop
// while enemies stand and the player is in play; the win sting when the reached level advances.
// It only reads the game, so a run with music and one without reach the same state.
#include <cstdint>
#include <optional>

#include "core/game_music.h"

namespace outpost::scene {
struct SceneContext;
}

namespace outpost::session {

class MusicCues {
  public:
    // After every frame: starts the loop the moment calls for (a crossfade when it changes) and
    // the sting on a win.
    void Update(const scene::SceneContext& scene);
    // The loop the moment calls for, by the rule above.
    static GameMusic LoopFor(bool battleOn, bool playerInPlay, std::int32_t enemiesStanding);

  private:
    std::optional<std::int32_t> level_;  // the reached level after the last frame
};

}  // namespace outpost::session
