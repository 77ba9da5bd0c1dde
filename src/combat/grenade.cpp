#include "combat/grenade.h"

#include "combat/projectile_system.h"

namespace outpost {

void Grenade::Shot(engine::Ref<Damageable> targetSoldier) {
    StoreMuzzlePosition();
    PlayShotSound();
    // The marker and the player damage go together: a grenade that warns the player can hurt him,
    // one that does not warn cannot, whichever side threw it.
    if (ProjectileSystem* projectiles = Projectiles())
        projectiles->SpawnGrenade(kind(), startPos, targetSoldier, speed, damage, radius, delayExplosion,
                                  showDangerZone, showDangerZone);
}

}  // namespace outpost
