#include "combat/riffle.h"

#include "combat/bullet.h"
#include "core/object_pooler.h"

namespace outpost {

void Riffle::Shot(engine::Ref<Soldier> targetSoldier) {
    StoreMuzzlePosition();
    if (muzzleFlash) muzzleFlash->Play();
    if (Bullet* bullet = TakeProjectile(ObjectPooler::RiffleBullet))
        bullet->SpawnBullet(startPos, targetSoldier, speed, damage, isDamagedPlayer);
}

}  // namespace outpost
