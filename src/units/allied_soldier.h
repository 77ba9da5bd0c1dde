#pragma once
// One member of the units manager's allied set: brought into play at a point, walks to a battle
// position, fights there, lies wounded when he falls until the player or the medic carries him off.
#include <cstdint>

#include "platform/math.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/object.h"
#include "platform/physics/collider.h"
#include "platform/routine.h"
#include "platform/transform.h"
#include "units/soldier.h"

namespace outpost {

class HelpIcon;

class AlliedSoldier : public Soldier {
  public:
    engine::Ref<engine::NavMeshAgent> navMeshAgent;         // content: on only while he walks
    engine::Ref<engine::SphereCollider> assistanceTrigger;  // content: on only while he lies fallen
    engine::Ref<HelpIcon> helpIcon;                         // content: his arrow while fallen
    engine::Ref<engine::Transform> mortarPoint;             // content: where a mortar gunner sets his mortar
    float immortalityTickRate = 0.0f;                       // [seconds] of immortality left
    std::int32_t soldierPosNumber = 0;  // index of his battle position (soldier or mortar array by class)
    bool pathFound = false;             // his path is found and he walks to his position
    bool tokenThx = false;              // still owes one token, dropped past TokenZonePosZ
    bool spawnOnPosition = false;       // brought into play at level start, not by a building

    void Update() override;

    // Brings him into play at (position.x, 1, position.z) and sends him to a free position.
    void Spawn(engine::Vector3 position, bool tokenThx, bool spawnOnPosition);
    void SetClass(SoldierClass soldierClass);
    // Shows or hides him, ready for a new life (health 100, not fallen, pickup volume off).
    void Show(bool value, bool tokenThx);
    bool IsShow() const;
    void Destroy();
    // His body is picked up: by the player (isPlayer) or by the medic.
    void Transporting(bool isPlayer);
    std::int32_t SoldierPosNumber() const { return soldierPosNumber; }
    void Death() override;

  private:
    void MoveState();
    void CombatState(SoldierOwn soldierOwn);
    void MoveToPosition();
    void TemporaryImmortality();
    float ImmortalityRandomTime();
    void CalculateImmortality();
    engine::Routine SearchDestination();
    // No battle position of his class was free: he stays where he was made, idle on the ground,
    // outside the live list, for the rest of his life (a position that frees later is not his).
    void StandWithoutPosition();
    void SetTrigger(bool on);
    void SetAgent(bool on);
    void ArmForCombat();  // his weapon's firing animation

    bool armed_ = false;          // his weapon's firing animation is the one playing
    bool holdsPosition_ = false;  // soldierPosNumber names a position handed to him
};

}  // namespace outpost
