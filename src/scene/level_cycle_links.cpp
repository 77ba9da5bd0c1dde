/*
 * Fills three callbacks of the level manager and one of the camera controller with lambdas that
 * capture nothing and reach the player and units through the global instances, so none of them
 * holds a pointer that could dangle.
 */
#include "scene/level_cycle_links.h"

#include "core/camera_controller.h"
#include "core/game_manager.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "hud/help_indicators.h"
#include "player/player_controller.h"
#include "units/units_manager.h"

namespace outpost {

void ConnectLevelCycle(LevelManager& levelManager, CameraController* cameraController) {
    levelManager.restartPlayer = [] {
        if (GameManager::instance && GameManager::instance->playerController)
            GameManager::instance->playerController->Restart();
    };
    levelManager.loadUnits = [](LevelData& level) {
        if (UnitsManager::instance) UnitsManager::instance->LoadNewData(level);
    };
    levelManager.stopHelpIndicators = [] {
        // A missing manager and unset indicators both end as null, so the one test below covers
        // both.
        HelpIndicators* arrows = UnitsManager::instance ? UnitsManager::instance->helpIndicators.get() : nullptr;
        if (arrows) arrows->StopWork();
    };
    // A null controller skips only this link; the three level callbacks above are already set.
    if (cameraController)
        cameraController->givePlayerControl = [] {
            if (GameManager::instance && GameManager::instance->playerController)
                GameManager::instance->playerController->CanControl(true);
        };
}

}  // namespace outpost
