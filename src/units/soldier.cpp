#include "units/soldier.h"

namespace outpost {

void Soldier::Awake() { health = maxHealth; }
void Soldier::Damaged(std::int32_t) {}
void Soldier::Shot() {}
void Soldier::ChangeSoldierClass(SoldierClass c) { soldierClass = c; }
void Soldier::ChangeSoldierClass() { ChangeSoldierClass(soldierClass); }
SoldierClass Soldier::GetSoldierClass() const { return soldierClass; }
bool Soldier::GetIsFreeDeadOnScene() const { return false; }
bool Soldier::SearchTarget(SoldierOwn) { return false; }
void Soldier::RotateTo(engine::Vector3) {}
void Soldier::CheckTargetIsDead() {}
void Soldier::Rotator(engine::Quaternion) {}
void Soldier::MinusAim(bool) {}
void Soldier::SetAnimation(int) {}
bool Soldier::CheckMaxAim() { return false; }
void Soldier::PlusAim() {}
void Soldier::HitFlashEffect() {}
void Soldier::SetFlashColor(engine::Color) {}
engine::Routine Soldier::HitFlash() { co_return; }

}  // namespace outpost
