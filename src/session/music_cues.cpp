/*
 * Reads the game state once a frame and turns it into music requests; with no player or no units
 * manager the base loop plays, since LoopFor needs a player in play and enemies standing for
 * battle.
 */
#include "session/music_cues.h"

#include "core/global_var.h"
#include "platform/audio/audio.h"
#include "player/player_controller.h"
#include "scene/scene_builder.h"
#include "units/units_manager.h"

namespace outpost::session {

GameMusic MusicCues::LoopFor(bool battleOn, bool playerInPlay, std::int32_t enemiesStanding) {
    return battleOn && playerInPlay && enemiesStanding > 0 ? GameMusic::Battle : GameMusic::Base;
}

void MusicCues::Update(const scene::SceneContext& scene) {
    if (!engine::Audio::running()) return;
    const PlayerController* player = scene.player.get();
    const UnitsManager* units = UnitsManager::instance.get();
    const auto enemies = units ? static_cast<std::int32_t>(units->liveEnemySoldiers.size()) : 0;
    engine::Audio::PlayMusic(MusicIdOf(LoopFor(GlobalVar::BattleStart, player && player->canControl, enemies)));
    // The level advances only when one is won (and saved).
    if (level_ && *level_ != GlobalVar::level) engine::Audio::PlayMusicSting(MusicIdOf(GameMusic::WinSting));
    // Empty until an update with sound running, so that first one plays no sting; later a step
    // from 2 to 3 plays it once.
    level_ = GlobalVar::level;
}

}  // namespace outpost::session
