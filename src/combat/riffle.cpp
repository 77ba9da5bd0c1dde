#include "combat/riffle.h"

#include "core/game_sound.h"

namespace outpost {

void Riffle::Shot(engine::Ref<Damageable> targetSoldier) {
    ShotSingleBullet(targetSoldier, muzzleFlash.get());
    PlaySound(GameSound::RifleShot, startPos);
}

}  // namespace outpost
