#pragma once
// The medical station's medic: paid one token per rescue, he runs from the medical car to a fallen
// ally, carries him back and hands him to the station; hidden while he waits and while it heals.
// Decisions four times a second; speed and animation follow his load and the war zone.
#include <functional>

#include "core/game_types.h"
#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/transform.h"
#include "units/soldier.h"

namespace outpost {

// What the medic asks of his station, which lives in the buildings above: the station wires it
// when the scene is assembled (AutoMedic::TakeMedic). Unwired, no rescue is ever paid.
struct MedicStation {
    std::function<bool()> payRescue;                       // a token is there for the next rescue
    std::function<void()> spendToken;                      // the rescue is made: the token is used
    std::function<void(SoldierClass)> admitWounded;        // the body is handed over to be healed
    std::function<const engine::Transform*()> medicalCar;  // where he starts from and brings bodies
};

class AlliedMedic : public Soldier {
  public:
    MedicStation station;                            // content: his station
    engine::Ref<engine::GameObject> modelMedic;      // content: his visible model
    engine::Ref<engine::NavMeshAgent> navMeshAgent;  // content: walks him; speed set every frame
    engine::Ref<engine::Transform> loadBodyPoint;    // content: where a carried body hangs
    MedicState medicState = MedicState::RunToBody;
    bool pathFound = false;   // the path of the current leg is found
    bool workIsPaid = false;  // the next rescue is paid
    bool warZone = false;     // world z > WarZonePosZ
    bool rescue = false;      // carrying a body
    bool isWork = false;      // his station is bought
    float timer = 0.0f;       // [seconds] to the next decision
    float TOLERANCE = 0.25f;  // [world units] remaining distance at which a leg is reached

    static constexpr float DecisionPeriod = 0.25f;  // [seconds]
    static constexpr float SpeedWithBody = 1.5f;    // [world units / second]
    static constexpr float SpeedInWarZone = 2.0f;
    static constexpr float SpeedOutside = 3.5f;

    void Start() override;  // Hide()
    void Update() override;

    void StartWork();
    void Restart();
    void Death() override;  // the medic never falls

  private:
    void Spawn();
    void Hide();
    void SetAnimations();
    void RunToBody();
    void RunToMedicalCar();
    void RunToHome();
    bool SearchNewBody();
    void UnloadBody();
    engine::Routine SearchDestination(engine::Vector3 position, MedicState nextState);
    engine::Vector3 MedicalCarPosition() const;
};

}  // namespace outpost
