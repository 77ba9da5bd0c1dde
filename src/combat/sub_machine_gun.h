#pragma once
// A machine gun: fires like a rifle; its template carries other values (and the faster firing
// animation of its soldier).
#include "combat/weapon.h"
#include "platform/animation/particle_system.h"

namespace outpost {

class SubMachineGun : public Weapon {
  public:
    SubMachineGun() : Weapon(WeaponType::MachineGun) {}
    engine::Ref<engine::ParticleSystem> muzzleFlash;  // content: played at each shot

    void Shot(engine::Ref<Damageable> targetSoldier) override;
};

}  // namespace outpost
