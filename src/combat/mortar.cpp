#include "combat/mortar.h"

#include "combat/bullet.h"
#include "core/game_sound.h"
#include "core/object_pooler.h"

namespace outpost {

void Mortar::Shot(engine::Ref<Damageable> targetSoldier) {
    StoreMuzzlePosition();
    if (muzzleFlash) muzzleFlash->Play();
    PlaySound(GameSound::MortarLaunch, startPos);
    if (Bullet* bullet = TakeProjectile(ObjectPooler::MortarBullet))
        bullet->SpawnMortar(startPos, targetSoldier, speed, damage, radius, showDangerZone, isDamagedPlayer);
}

}  // namespace outpost
