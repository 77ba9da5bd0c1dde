#pragma once
// The battle's one registry. For each level it makes the battle positions, a fixed hidden set of
// allied soldiers (one per position) and the list of living enemies; it puts the five starting
// riflemen and a pile of tokens on the field and schedules supply drops. During the level it hands
// out and takes back positions, brings hidden allies into play for the buildings, keeps the live
// lists every target is drawn from, offers fallen allies to the medic and keeps the win bar's counts.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/template.h"
#include "units/live_list.h"
#include "units/soldier.h"
#include "units/soldier_position.h"

namespace outpost {

class AlliedSoldier;
class EnemySoldier;
class HelpIcon;
class HelpIndicators;
class LevelData;
class WinBar;

class UnitsManager : public engine::Behaviour {
  public:
    static engine::Ref<UnitsManager> instance;  // empty once it is destroyed

    engine::TemplatePtr alliedSoldierTemplate;         // content: copies carry AlliedSoldier
    engine::Ref<HelpIndicators> helpIndicators;        // content: the edge arrows (others reach them here)
    engine::Ref<WinBar> winBar;                        // content: the balance bar
    std::vector<engine::TemplatePtr> weaponTemplates;  // content: one per WeaponType value, at its index
    // The armory and the supply drop live in the buildings above: the scene's assembly wires them
    // (ConnectBattleBuildings). Unwired, riflemen carry rifles and no drop comes.
    std::function<WeaponType()> takeArmoryBox;               // the armory's next box for a rifleman
    std::function<void()> restartDrop;                       // the drop cleared for a new level
    std::function<void(engine::Vector3)> spawnDrop;          // the drop put down at a position
    std::vector<engine::Ref<AlliedSoldier>> alliedSoldiers;  // the level's fixed allied set
    std::vector<SoldierPosition> soldierPositions;           // riflemen's and grenadiers' positions, level order
    std::vector<SoldierPosition> mortarPositions;            // mortar gunners' positions, level order
    std::vector<engine::Vector3> dropPositions;              // [world] where drops may land
    LiveList<AlliedSoldier> liveAlliedSoldiers;              // at their posts and not fallen
    LiveList<EnemySoldier> liveEnemySoldiers;                // not yet dead
    std::vector<std::int32_t> randomPositions;               // permutation of soldierPositions' indices
    std::int32_t alliedSoldierCount = 0;                     // soldier positions + mortar positions

    void Awake() override;      // instance
    void Start() override;      // PlayerTakeDrop listens to OnPlayerTakeDrop
    void OnDestroy() override;  // clears instance if it is us

    // Sets a level up: drop cleared, arrows on, positions, a fresh allied set, enemies readied,
    // first drop scheduled, five tokens, five starting riflemen, the win bar at 0 allies.
    void LoadNewData(LevelData& levelData);
    // The first soldier of the set not in play gets the class and is spawned at `position`
    // (spawn effect, immortality, owes a token); nothing when all are in play.
    void SpawnSoldier(engine::Vector3 position, SoldierClass soldierClass);
    void AddAlliedLiveSoldier(AlliedSoldier* alliedSoldier);
    // Removes his first occurrence; the win bar's allied count goes down in every case.
    void RemoveAlliedLiveSoldier(AlliedSoldier* alliedSoldier);
    // Removes him; the last one raises the level-complete event before the win bar is told.
    void RemoveEnemySoldierFromLive(EnemySoldier* enemySoldier);
    // A random live opponent of the side soldierOwn (allies for Enemy, enemies for Allied).
    Soldier* ReturnLiveEnemySoldier(SoldierOwn soldierOwn, bool& value);
    // A random fallen ally who still lies where he fell.
    bool ReturnDeadAlliedSoldier(Soldier*& soldier);
    // Hands a battle position to a soldier: mortar gunners the first free mortar position, others
    // the first free soldier position (spawnOnPosition) or a random free one.
    bool ReturnFreePosition(engine::Vector3& position, std::int32_t& numberPos, SoldierClass soldierClass,
                            bool spawnOnPosition);
    void RemoveFreePosition(std::int32_t numberPosition, SoldierClass soldierClass);
    // A fallen ally was picked up: win bar +1, his arrow goes, his position is free.
    void AlliedMedicTransporting(std::int32_t numberPosition, SoldierClass soldierClass, HelpIcon* helpIcon);
    // The template at the type's index, the first one past the end (null when there are none).
    const engine::ObjectTemplate* GetWeapon(WeaponType weaponType) const;
    WeaponType ReturnArmoryWeapon();

  private:
    void InitSoldiersPositions(LevelData& levelData);
    void InitSoldiers(LevelData& levelData);
    void InitDropPositions(LevelData& levelData);
    void SpawnSoldierStartGame(SoldierClass soldierClass);
    engine::Vector3 ReturnRandomDropPositions();
    void PlayerTakeDrop();
    void SpawnNewDrop();
    AlliedSoldier* FirstOutOfPlay() const;

    std::vector<std::int32_t> deadSearchOrder_;  // kept between searches so the medic allocates nothing
};

}  // namespace outpost
