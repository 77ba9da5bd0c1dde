#include "units/allied_soldier.h"

#include "platform/game_object.h"

namespace outpost {

void AlliedSoldier::Update() {}
void AlliedSoldier::Spawn(engine::Vector3, bool, bool) {}
void AlliedSoldier::SetClass(SoldierClass c) { ChangeSoldierClass(c); }
void AlliedSoldier::Show(bool value, bool) { gameObject().SetActive(value); }
bool AlliedSoldier::IsShow() const { return gameObject().activeSelf(); }
void AlliedSoldier::Destroy() {}
void AlliedSoldier::Transporting(bool) {}
void AlliedSoldier::Death() {}
void AlliedSoldier::MoveState() {}
void AlliedSoldier::CombatState(SoldierOwn) {}
void AlliedSoldier::MoveToPosition() {}
void AlliedSoldier::TemporaryImmortality() {}
float AlliedSoldier::ImmortalityRandomTime() { return 15.0f; }
void AlliedSoldier::CalculateImmortality() {}
engine::Routine AlliedSoldier::SearchDestination() { co_return; }
void AlliedSoldier::SetTrigger(bool) {}
void AlliedSoldier::SetAgent(bool) {}

}  // namespace outpost
