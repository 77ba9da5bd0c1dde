/*
 * A shot launches one bullet, then sounds at the muzzle position that launch stored.
 */
#include "combat/riffle.h"

namespace outpost {

void Riffle::Shot(engine::Ref<Damageable> targetSoldier) {
    ShotSingleBullet(targetSoldier, muzzleFlash.get());
    PlayShotSound();
}

}  // namespace outpost
