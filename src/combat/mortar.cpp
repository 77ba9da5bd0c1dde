#include "combat/mortar.h"

#include "combat/bullet.h"

namespace outpost {

void Mortar::Shot(engine::Ref<Damageable> targetSoldier) {
    StoreMuzzlePosition();
    if (muzzleFlash) muzzleFlash->Play();
    PlayShotSound();
    if (Bullet* bullet = TakeOwnProjectile())
        bullet->SpawnMortar(startPos, targetSoldier, speed, damage, radius, showDangerZone, isDamagedPlayer);
}

}  // namespace outpost
