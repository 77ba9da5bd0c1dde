#pragma once
// Receives the soldier's animation clip events by name: Shot, ShotWithHideWeapon, ShowWeapon.
// The clips set the rate of fire; the soldier code only chooses the animation and the target.
#include "platform/behaviour.h"
#include "platform/object.h"

namespace outpost {

class Soldier;

class ShootEvent : public engine::Behaviour {
  public:
    engine::Ref<Soldier> soldier;  // content: the soldier whose weapon fires

    void Awake() override;  // registers the three event methods

    void Shot();
    // Fires, then hides the weapon: a grenade leaves the hand.
    void ShotWithHideWeapon();
    void ShowWeapon();
};

}  // namespace outpost
