/*
 * Fires one pooled bullet, then plays the sound at the startPos that shot refreshed.
 */
#include "combat/riffle.h"

#include "core/game_sound.h"

namespace outpost {

void Riffle::Shot(engine::Ref<Soldier> targetSoldier) {
    ShotSingleBullet(targetSoldier, muzzleFlash.get());
    PlaySound(GameSound::RifleShot, startPos);
}

}  // namespace outpost
