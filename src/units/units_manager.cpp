#include "units/units_manager.h"

namespace outpost {

UnitsManager* UnitsManager::instance = nullptr;

void UnitsManager::Awake() { instance = this; }
void UnitsManager::Start() {}
void UnitsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void UnitsManager::LoadNewData(LevelData&) {}
void UnitsManager::SpawnSoldier(engine::Vector3, SoldierClass) {}
void UnitsManager::AddAlliedLiveSoldier(AlliedSoldier*) {}
void UnitsManager::RemoveAlliedLiveSoldier(AlliedSoldier*) {}
void UnitsManager::RemoveEnemySoldierFromLive(EnemySoldier*) {}
Soldier* UnitsManager::ReturnLiveEnemySoldier(SoldierOwn, bool& value) {
    value = false;
    return nullptr;
}
bool UnitsManager::ReturnDeadAlliedSoldier(Soldier*& soldier) {
    soldier = nullptr;
    return false;
}
bool UnitsManager::ReturnFreePosition(engine::Vector3& position, std::int32_t&, SoldierClass, bool) {
    position = engine::Vector3(0.0f);
    return false;
}
void UnitsManager::RemoveFreePosition(std::int32_t, SoldierClass) {}
void UnitsManager::AlliedMedicTransporting(std::int32_t, SoldierClass, HelpIcon*) {}
const engine::ObjectTemplate* UnitsManager::GetWeapon(WeaponType) const { return nullptr; }
WeaponType UnitsManager::ReturnArmoryWeapon() { return static_cast<WeaponType>(0); }
void UnitsManager::ResetForTests() { instance = nullptr; }
void UnitsManager::InitSoldiersPositions(LevelData&) {}
void UnitsManager::InitSoldiers(LevelData&) {}
void UnitsManager::InitDropPositions(LevelData&) {}
void UnitsManager::SpawnSoldierStartGame(SoldierClass) {}
engine::Vector3 UnitsManager::ReturnRandomDropPositions() { return engine::Vector3(0.0f); }
void UnitsManager::PlayerTakeDrop() {}
void UnitsManager::SpawnNewDrop() {}
AlliedSoldier* UnitsManager::FirstOutOfPlay() const { return nullptr; }

}  // namespace outpost
