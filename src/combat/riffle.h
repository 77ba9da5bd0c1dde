#pragma once
// A rifle: single bullets that hurt only the soldier they were fired at.
#include "combat/weapon.h"
#include "platform/animation/particle_system.h"

namespace outpost {

class Riffle : public Weapon {
  public:
    Riffle() : Weapon(WeaponType::Riffle) {}
    engine::Ref<engine::ParticleSystem> muzzleFlash;  // content: played at each shot

    void Shot(engine::Ref<Damageable> targetSoldier) override;
};

}  // namespace outpost
