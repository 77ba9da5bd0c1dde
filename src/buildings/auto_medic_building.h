#pragma once
// The medical station (a medical car) with its own medic. Once bought it takes tokens into its
// slots; each token pays for one rescue. The medic brings a wounded soldier to the car, the station
// heals him for one production cycle and sends him out at the car, and the medic is free again.
#include "buildings/building.h"
#include "core/game_types.h"
#include "platform/animation/animation.h"
#include "platform/animation/particle_system.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace outpost {

class AlliedMedic;

class AutoMedic : public Building {
  public:
    engine::Ref<AlliedMedic> alliedMedic;            // content: the station's medic
    engine::Ref<engine::Animation> breathAnim;       // content: the working loop (its default clip)
    engine::Ref<engine::ParticleSystem> healField;   // content: the healing effect
    engine::Ref<engine::Transform> medicalCarPoint;  // content: the medic's home; healed soldiers appear here
    SoldierClass sick = SoldierClass::Soldier;       // class of the soldier being healed

    void PurchasedBuild() override;  // opens, then sets the medic to work
    void BuyZoneOpen() override;
    void ProgressFunc() override;
    void UpdateSlotsText() override;
    void LevelRestart() override;

    // The medic has brought a wounded soldier of this class to the car: healing starts.
    void LoadNewSick(SoldierClass soldierClass);
    // Makes `medic` this station's own: he is paid from its slots and hands his bodies to it.
    void TakeMedic(AlliedMedic& medic);
};

}  // namespace outpost
