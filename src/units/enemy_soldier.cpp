#include "units/enemy_soldier.h"

namespace outpost {

void EnemySoldier::Update() {}
void EnemySoldier::ReadyToBattle() {}
void EnemySoldier::ChangeSoldierClass(SoldierClass c) { soldierClass = c; }
void EnemySoldier::Death() {}
void EnemySoldier::IdleState() {}
void EnemySoldier::CombatState(SoldierOwn) {}
void EnemySoldier::GoToIdleState() {}
void EnemySoldier::RandomStartShotTimer() {}
void EnemySoldier::EnterCombat() {}

}  // namespace outpost
