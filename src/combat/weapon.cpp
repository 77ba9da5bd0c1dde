/*
 * Keeps a weapon at the origin of the slot it hangs in and turns a shot into a flash, a projectile
 * and a sound. What differs by kind, the projectile tag and the shot sound, is read from the
 * kind's row through type. StoreMuzzlePosition has to run first in a shot, because the launch and
 * the sound both read startPos.
 */
#include "combat/weapon.h"

#include "combat/projectile_system.h"
#include "combat/weapon_kinds.h"
#include "core/game_sound.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace outpost {

void Weapon::Show(bool value) {
    if (value) ResetTransform();
    if (gameObject().activeSelf() != value) gameObject().SetActive(value);
}

void Weapon::IsDamagedPlayer(bool value) { isDamagedPlayer = value; }

void Weapon::SetNewParent(engine::Transform* parent) {
    // Keeping the world placement keeps the world scale; the placement itself is then reset.
    transform().SetParent(parent, true);
    ResetTransform();
}

// Leaves the local scale alone, which is what lets SetNewParent keep the world scale.
void Weapon::ResetTransform() {
    transform().setLocalPosition(engine::Vector3(0.0f));
    transform().setLocalRotation(engine::Identity());
}

void Weapon::StoreMuzzlePosition() {
    // A weapon without its muzzle marker fires from its own origin rather than from nowhere.
    startPos = startPoint ? startPoint->position() : transform().position();
}

ProjectileSystem* Weapon::Projectiles() {
    if (ProjectileSystem* projectiles = ProjectileSystem::Instance.get()) return projectiles;
    engine::Log::Warning("Weapon '" + gameObject().name() + "': there are no projectiles to launch a '" +
                         ProjectileTag() + "' from");
    return nullptr;
}

const std::string& Weapon::ProjectileTag() const { return kind().projectileTag; }

const WeaponKind& Weapon::kind() const { return WeaponKindOf(type); }

void Weapon::PlayShotSound() { PlaySound(kind().shotSound, startPos); }

void Weapon::ShotSingleBullet(engine::Ref<Damageable> targetSoldier, engine::ParticleSystem* muzzleFlash) {
    StoreMuzzlePosition();
    if (muzzleFlash) muzzleFlash->Play();
    // Without a projectile system the shot ends here with its flash, and no bullet is launched.
    if (ProjectileSystem* projectiles = Projectiles())
        projectiles->SpawnBullet(ProjectileTag(), startPos, targetSoldier, speed, damage, isDamagedPlayer);
}

}  // namespace outpost
