#include "combat/sub_machine_gun.h"

#include "core/game_sound.h"

namespace outpost {

void SubMachineGun::Shot(engine::Ref<Damageable> targetSoldier) {
    ShotSingleBullet(targetSoldier, muzzleFlash.get());
    PlaySound(GameSound::MachineGunShot, startPos);
}

}  // namespace outpost
