/*
 * Fills the callback slots of the level manager, the intro camera and the body carrier with
 * lambdas that capture nothing and find their target when they run, so connecting needs no player
 * or units manager yet.
 */
#include "scene/level_cycle_links.h"

#include "core/camera_controller.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "hud/help_indicators.h"
#include "player/player_controller.h"
#include "units/body_carrier.h"
#include "units/units_manager.h"

namespace outpost {

void ConnectBodyCarrier() {
    // These slots are static, not per scene: connecting again replaces the earlier lambdas.
    BodyCarrier::player.where = []() -> const engine::Transform* {
        PlayerController* player = ThePlayer();
        return player ? &player->transform() : nullptr;
    };
    BodyCarrier::player.canTakeBody = [] {
        PlayerController* player = ThePlayer();
        // Without a player the answer is false, the same as a refusal.
        return player && player->CheckCanTakeBody();
    };
    BodyCarrier::player.loadBody = [](AlliedSoldier& body) {
        if (PlayerController* player = ThePlayer()) player->LoadBody(&body);
    };
}

void ConnectLevelCycle(LevelManager& levelManager, CameraController* cameraController) {
    ConnectBodyCarrier();
    levelManager.restartPlayer = [] {
        if (PlayerController* player = ThePlayer()) player->Restart();
    };
    levelManager.loadUnits = [](LevelData& level) {
        if (UnitsManager::instance) UnitsManager::instance->LoadNewData(level);
    };
    levelManager.stopHelpIndicators = [] {
        // Two things may be absent here, the manager or its arrows; either gives null and the stop
        // is skipped.
        HelpIndicators* arrows = UnitsManager::instance ? UnitsManager::instance->helpIndicators.get() : nullptr;
        if (arrows) arrows->StopWork();
    };
    if (cameraController)
        cameraController->givePlayerControl = [] {
            if (PlayerController* player = ThePlayer()) player->CanControl(true);
        };
}

}  // namespace outpost
