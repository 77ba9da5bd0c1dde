/*
 * Defines the shared events and the one-line methods that raise them, so a sender needs no
 * knowledge of who listens. The events are static, so they belong to no scene object and outlast
 * each level.
 */
#include "core/global_event_manager.h"

namespace outpost {

engine::Event GlobalEventManager::OnPlayerLoadNewBody;
engine::Event GlobalEventManager::OnPlayerUnloadNewBody;
engine::Event GlobalEventManager::OnPlayerTakeDrop;
engine::Event GlobalEventManager::OnPlayerDead;
engine::Event GlobalEventManager::OnLevelRestart;
engine::Event GlobalEventManager::OnLevelComplete;

void GlobalEventManager::PlayerLoadNewBody() { OnPlayerLoadNewBody.Raise(); }
void GlobalEventManager::PlayerUnloadNewBody() { OnPlayerUnloadNewBody.Raise(); }
void GlobalEventManager::PlayerTakeDrop() { OnPlayerTakeDrop.Raise(); }
void GlobalEventManager::PlayerDead() { OnPlayerDead.Raise(); }
void GlobalEventManager::LevelRestart() { OnLevelRestart.Raise(); }
// LevelData::CompleteLevel is among the listeners reached from here.
void GlobalEventManager::LevelComplete() { OnLevelComplete.Raise(); }

}  // namespace outpost
