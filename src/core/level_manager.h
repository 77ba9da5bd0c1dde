#pragma once
// The level cycle: keeps one copy of the current level template in the scene, rebuilds it after
// the player's death, advances and saves the index on completion.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace outpost {

class LevelData;
class Storage;

class LevelManager : public engine::Behaviour {
  public:
    engine::Ref<LevelData> levelData;  // the level copy now in the scene; empty before the first
    std::shared_ptr<Storage> storage;  // content: the level templates

    // What the cycle asks of the player and the units, which sit above the core; the scene's
    // assembly connects them (ConnectLevelCycle), and an unset one is skipped.
    std::function<void()> restartPlayer;        // first thing after the new copy is made
    std::function<void(LevelData&)> loadUnits;  // the new level's enemies, positions and drops, next
    std::function<void()> stopHelpIndicators;   // the help arrows off, before a restart or the next level

    // The index of the template the copy in the scene was built from, -1 before the first build.
    // Once the level is won it differs from GlobalVar::level, which already names the next one.
    std::int32_t playedLevel = -1;
    // How many levels have been built; a fall's delayed rebuild is skipped when another build
    // came first (the player restarted from the pause panel meanwhile).
    std::int32_t builds = 0;

    // Subscribes RestartLevel to OnPlayerDead and CompleteLevel to OnLevelComplete.
    void Start() override;

    // Battle on; fresh copy of the current template; restartPlayer; loadUnits; camera intro;
    // level-restart event.
    void GenerateNewLevel();
    // Pointers off, then GenerateNewLevel.
    void LoadNextLevel();
    // Pointers off, then GenerateNewLevel 3 seconds later (a delayed call on the game manager),
    // unless another build has happened by then.
    void RestartLevel();
    // The pause panel's "Restart level": pointers off and the level being played built again, at
    // once and once, whatever phase it is in (a won level waiting for its capture, the capture,
    // its closing wait, the seconds after a fall). The saved index stays as it is.
    void RestartPlayedLevel();
    // Index + 1, wrapped to 0 after the last template; then the game manager saves it.
    void CompleteLevel();
    // Destroys the current copy (end of frame) and copies in the template at GlobalVar::level.
    // An index outside the list (a save from a longer list) starts over at 0 with a warning.
    void LoadLevelData();
    // The stopHelpIndicators hook, when set.
    void StopHelpIndicators();
};

}  // namespace outpost
