#pragma once
// An enemy of the level template: stands where he is placed, looks for a target every 0.5 to 2
// seconds while idle, fights while he holds one. His weapon may hurt the player.
#include <cstdint>

#include "platform/object.h"
#include "platform/transform.h"
#include "units/soldier.h"

namespace outpost {

class EnemySoldier : public Soldier {
  public:
    WeaponType weaponType = static_cast<WeaponType>(0);  // content: Riffle; the weapon of class Soldier
    engine::Ref<engine::Transform> mortarPoint;          // content: where a mortar gunner sets his mortar
    float timer = 0.0f;                                  // [seconds] left until the next search while idle

    void Update() override;

    // Idle with a fresh wait, then armed from his own class.
    void ReadyToBattle();
    using Soldier::ChangeSoldierClass;
    void ChangeSoldierClass(SoldierClass soldierClass) override;
    void Death() override;

  private:
    void IdleState();
    void CombatState(SoldierOwn soldierOwn);
    void GoToIdleState();
    void RandomStartShotTimer();
    void EnterCombat();
};

}  // namespace outpost
