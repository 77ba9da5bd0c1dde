#include "combat/grenade.h"

#include "combat/bullet.h"
#include "core/game_sound.h"
#include "core/object_pooler.h"

namespace outpost {

void Grenade::Shot(engine::Ref<Damageable> targetSoldier) {
    StoreMuzzlePosition();
    PlaySound(GameSound::GrenadeThrow, startPos);
    // The marker and the player damage go together: a grenade that warns the player can hurt him,
    // one that does not warn cannot, whichever side threw it.
    if (Bullet* bullet = TakeProjectile(ObjectPooler::GrenadeBullet))
        bullet->SpawnGrenade(startPos, targetSoldier, speed, damage, radius, delayExplosion, showDangerZone,
                             showDangerZone);
}

}  // namespace outpost
