#pragma once
// A mortar: lobs a shell onto the target's spot, which bursts on landing.
#include "combat/weapon.h"
#include "platform/animation/particle_system.h"

namespace outpost {

class Mortar : public Weapon {
  public:
    Mortar() : Weapon(WeaponType::Mortar) {}
    static constexpr float kDefaultRadius = 2.5f;

    float radius = kDefaultRadius;                    // [world units, > 0] blast radius
    engine::Ref<engine::ParticleSystem> muzzleFlash;  // content: played at each shot
    bool showDangerZone = false;                      // marker at the landing point

    void Shot(engine::Ref<Damageable> targetSoldier) override;
};

}  // namespace outpost
