#include "core/level_manager.h"

#include <string>

#include "core/camera_controller.h"
#include "core/game_manager.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "core/level_data.h"
#include "core/level_storage.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace outpost {

void LevelManager::Start() {
    GlobalEventManager::OnPlayerDead.AddListener(this, &LevelManager::RestartLevel);
    GlobalEventManager::OnLevelComplete.AddListener(this, &LevelManager::CompleteLevel);
}

void LevelManager::GenerateNewLevel() {
    ++builds;
    GlobalVar::BattleStart = true;
    LoadLevelData();
    if (restartPlayer) restartPlayer();
    if (levelData && loadUnits) loadUnits(*levelData);
    if (CameraController::instance) CameraController::instance->StartFlyingCamera();
    GlobalEventManager::LevelRestart();
}

void LevelManager::StopHelpIndicators() {
    if (stopHelpIndicators) stopHelpIndicators();
}

void LevelManager::LoadNextLevel() {
    StopHelpIndicators();
    GenerateNewLevel();
}

void LevelManager::RestartLevel() {
    StopHelpIndicators();
    // If the level is completed meanwhile, the advanced index is built. A build in between (the
    // player restarted from the pause panel) already gave him his new attempt: a second one three
    // seconds into it would throw that away.
    if (GameManager::instance)
        GameManager::instance->DelayMethod(
            [self = engine::Ref<LevelManager>(this), buildAtFall = builds] {
                if (self && self->builds == buildAtFall) self->GenerateNewLevel();
            },
            3.0f);
}

void LevelManager::RestartPlayedLevel() {
    StopHelpIndicators();
    // A won level has already advanced the index to the next one; the restart is of this one.
    if (playedLevel >= 0) GlobalVar::level = playedLevel;
    GenerateNewLevel();
}

void LevelManager::CompleteLevel() {
    GlobalVar::level += 1;
    const std::size_t count = storage ? storage->levels.size() : 0;
    // With 3 templates, completing level 2 gives 3, which wraps to 0. The wrap comes before
    // SaveData so that the wrapped index is the one saved.
    if (GlobalVar::level < 0 || static_cast<std::size_t>(GlobalVar::level) >= count) GlobalVar::level = 0;
    if (GameManager::instance) GameManager::instance->SaveData();
}

void LevelManager::LoadLevelData() {
    if (levelData) engine::Destroy(&levelData->gameObject());
    levelData.reset();

    const std::size_t count = storage ? storage->levels.size() : 0;
    if (count == 0) {
        engine::Log::Error("LevelManager: the level list is empty, so there is no level to build");
        return;
    }
    // Only a save written for a longer list gets here; the player starts over rather than not at all.
    if (GlobalVar::level < 0 || static_cast<std::size_t>(GlobalVar::level) >= count) {
        engine::Log::Warning("Saved level index " + std::to_string(GlobalVar::level) + " is outside the " +
                             std::to_string(count) + " level templates; starting at level 0");
        GlobalVar::level = 0;
    }
    const engine::TemplatePtr& level = storage->levels[static_cast<std::size_t>(GlobalVar::level)];
    if (!level) {
        engine::Log::Error("LevelManager: level template " + std::to_string(GlobalVar::level) + " is missing");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(*level, level->position, level->rotation, nullptr);
    playedLevel = GlobalVar::level;
    levelData = copy->GetComponent<LevelData>();
    if (!levelData)
        engine::Log::Error("LevelManager: level template '" + level->name + "' has no LevelData on its root");
}

}  // namespace outpost
