#include "combat/sub_machine_gun.h"

#include "combat/bullet.h"
#include "core/object_pooler.h"

namespace outpost {

void SubMachineGun::Shot(engine::Ref<Soldier> targetSoldier) {
    StoreMuzzlePosition();
    if (muzzleFlash) muzzleFlash->Play();
    if (Bullet* bullet = TakeProjectile(ObjectPooler::RiffleBullet))
        bullet->SpawnBullet(startPos, targetSoldier, speed, damage, isDamagedPlayer);
}

}  // namespace outpost
