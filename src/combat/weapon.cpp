#include "combat/weapon.h"

#include "combat/bullet.h"
#include "combat/weapon_kinds.h"
#include "core/game_sound.h"
#include "core/object_pooler.h"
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

void Weapon::ResetTransform() {
    transform().setLocalPosition(engine::Vector3(0.0f));
    transform().setLocalRotation(engine::Identity());
}

void Weapon::StoreMuzzlePosition() {
    // A weapon without its muzzle marker fires from its own origin rather than from nowhere.
    startPos = startPoint ? startPoint->position() : transform().position();
}

Bullet* Weapon::TakeProjectile(const std::string& tag) {
    if (!ObjectPooler::Instance) {
        engine::Log::Warning("Weapon '" + gameObject().name() + "': there is no object pool to take a '" + tag +
                             "' from");
        return nullptr;
    }
    engine::GameObject* copy = ObjectPooler::Instance->SpawnFromPool(tag, startPos, engine::Identity());
    if (!copy) return nullptr;  // the pool has written why
    auto* bullet = copy->GetComponent<Bullet>();
    if (!bullet)
        engine::Log::Error("Weapon '" + gameObject().name() + "': the '" + tag +
                           "' pool's copy carries no Bullet, so the shot goes nowhere");
    return bullet;
}

const WeaponKind& Weapon::kind() const { return WeaponKindOf(type); }

Bullet* Weapon::TakeOwnProjectile() { return TakeProjectile(kind().projectileTag); }

void Weapon::PlayShotSound() { PlaySound(kind().shotSound, startPos); }

void Weapon::ShotSingleBullet(engine::Ref<Damageable> targetSoldier, engine::ParticleSystem* muzzleFlash) {
    StoreMuzzlePosition();
    if (muzzleFlash) muzzleFlash->Play();
    if (Bullet* bullet = TakeOwnProjectile())
        bullet->SpawnBullet(startPos, targetSoldier, speed, damage, isDamagedPlayer);
}

}  // namespace outpost
