#include "combat/grenade.h"

#include "combat/bullet.h"

namespace outpost {

void Grenade::Shot(engine::Ref<Damageable> targetSoldier) {
    StoreMuzzlePosition();
    PlayShotSound();
    // The marker and the player damage go together: a grenade that warns the player can hurt him,
    // one that does not warn cannot, whichever side threw it.
    if (Bullet* bullet = TakeOwnProjectile())
        bullet->SpawnGrenade(startPos, targetSoldier, speed, damage, radius, delayExplosion, showDangerZone,
                             showDangerZone);
}

}  // namespace outpost
