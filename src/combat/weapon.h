#pragma once
// What every soldier carries: the muzzle, how hard and how fast its projectiles hit, and which
// projectile it fires. A weapon neither aims nor times its shots: the soldier's firing animation
// calls Shot with the current target, and the projectile does the flight and the hit.
#include <array>
#include <cstdint>
#include <string>

#include "core/game_types.h"
#include "core/global_var.h"
#include "platform/animation/particle_system.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace outpost {

class Damageable;
class ProjectileSystem;
struct WeaponKind;

class Weapon : public engine::Behaviour {
  public:
    explicit Weapon(WeaponType kindType) : type(kindType) {}

    WeaponType type;  // its row in WeaponKinds(): the pool its projectiles come from, its shot's sound
    AnimationSoldier animationSoldier = AnimationSoldier::Shot;  // content: what an armed soldier plays in combat
    std::int32_t damage = 25;                   // [health points] taken from each one the projectile hurts
    float speed = 50.0f;                        // [world units / second, > 0] projectile speed
    engine::Ref<engine::Transform> startPoint;  // content: the muzzle marker in the weapon's hierarchy
    bool isDamagedPlayer = false;               // the projectiles may hurt the player (enemy weapons)
    engine::Vector3 startPos{0.0f};             // [world] the muzzle at the latest shot

    // Fires one projectile at targetSoldier, alive or not.
    virtual void Shot(engine::Ref<Damageable> targetSoldier) = 0;
    // true: snaps back to the slot's origin, then shows; false: hides. The active flag is only
    // written when it differs.
    void Show(bool value);
    void IsDamagedPlayer(bool value);
    // Moves under `parent` (keeping world scale) and sits exactly at its origin and orientation.
    void SetNewParent(engine::Transform* parent);
    const WeaponKind& kind() const;

  protected:
    // Step 1 of every shot: remembers the muzzle position.
    void StoreMuzzlePosition();
    // What its shots are launched into; null (with a warning) when the scene has none.
    ProjectileSystem* Projectiles();
    // The projectile pool row its kind fires from.
    const std::string& ProjectileTag() const;
    void PlayShotSound();
    // The whole shot of the rifle and the machine gun: flash, then one bullet from the kind's pool.
    void ShotSingleBullet(engine::Ref<Damageable> targetSoldier, engine::ParticleSystem* muzzleFlash);

  private:
    void ResetTransform();
};

}  // namespace outpost
