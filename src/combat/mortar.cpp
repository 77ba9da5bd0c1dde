/*
 * Fires a mortar: the muzzle position is stored first, then flash, sound and launch follow.
 */
#include "combat/mortar.h"

#include "combat/projectile_system.h"

namespace outpost {

void Mortar::Shot(engine::Ref<Damageable> targetSoldier) {
    StoreMuzzlePosition();
    if (muzzleFlash) muzzleFlash->Play();
    PlayShotSound();
    // Unlike a grenade's, the marker and the player damage are set separately.
    if (ProjectileSystem* projectiles = Projectiles())
        projectiles->SpawnMortar(kind(), startPos, targetSoldier, speed, damage, radius, showDangerZone,
                                 isDamagedPlayer);
}

}  // namespace outpost
