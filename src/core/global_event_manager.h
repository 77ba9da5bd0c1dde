#pragma once
// The game's event bus: six parameterless notices that cross subsystem borders. Owners add
// listeners at their start (engine::Event::AddListener(owner, method)); nothing is ever removed,
// and a listener whose owner has been destroyed is skipped.
#include "platform/event.h"

namespace outpost {

class GlobalEventManager {
  public:
    GlobalEventManager() = default;

    static engine::Event OnPlayerLoadNewBody;    // the player took one more wounded soldier
    static engine::Event OnPlayerUnloadNewBody;  // the player handed over its last body
    static engine::Event OnPlayerTakeDrop;       // the player picked up a supply drop
    static engine::Event OnPlayerDead;           // the player's health reached 0
    static engine::Event OnLevelRestart;         // a level has just been generated
    static engine::Event OnLevelComplete;        // the last live enemy has been removed

    static void PlayerLoadNewBody();
    static void PlayerUnloadNewBody();
    static void PlayerTakeDrop();
    static void PlayerDead();
    static void LevelRestart();
    static void LevelComplete();
};

}  // namespace outpost
