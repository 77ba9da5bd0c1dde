#pragma once
// A hand grenade: thrown onto the target's spot, lies there for delayExplosion, then bursts.
// Whether it can hurt the player follows showDangerZone, not isDamagedPlayer: a throw that warns
// with a marker is one the player is meant to dodge.
#include "combat/weapon.h"

namespace outpost {

class Grenade : public Weapon {
  public:
    Grenade() : Weapon(WeaponType::Grenade) {}
    static constexpr float kDefaultRadius = 1.35f;
    static constexpr float kDefaultDelayExplosion = 1.0f;

    float radius = kDefaultRadius;                  // [world units, > 0] blast radius
    float delayExplosion = kDefaultDelayExplosion;  // [seconds, >= 0] on the ground before the burst
    bool showDangerZone = false;                    // marker at the landing point; also lets the burst hurt the player

    void Shot(engine::Ref<Damageable> targetSoldier) override;
};

}  // namespace outpost
