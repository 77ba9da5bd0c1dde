/*
 * Same steps as the rifle; its kind's row gives the sound.
 */
#include "combat/sub_machine_gun.h"

namespace outpost {

void SubMachineGun::Shot(engine::Ref<Damageable> targetSoldier) {
    ShotSingleBullet(targetSoldier, muzzleFlash.get());
    PlayShotSound();
}

}  // namespace outpost
