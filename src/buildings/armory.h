#pragma once
// The armory: once bought it takes tokens into its slots while a box place is free. While tokens
// wait the helicopter on the roof delivers: its rotors spin, its delivery clip plays, and each
// production cycle turns one token into one shown weapon box. A rifleman who gets his weapon takes
// the last shown box and with it the better weapon; with no box shown he gets the plain one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "core/game_types.h"
#include "platform/animation/animation.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/transform.h"

namespace outpost {

class UnitsManager;

class Armory : public Building {
  public:
    static inline const std::string HelicopterClip = "HelicopterArmory";          // delivering
    static inline const std::string HelicopterIdleClip = "HelicopterArmoryIdle";  // after a level restart

    engine::Ref<engine::Animation> helicopterAnim;       // content: plays the two clips above
    std::vector<engine::Ref<engine::GameObject>> boxes;  // content: the box places, shown from 0 up
    engine::Ref<engine::Transform> rotorMain;            // content: spun about its own y axis
    engine::Ref<engine::Transform> rotorTail;            // content: spun about its own x axis
    std::int32_t weaponLvl = 1;                          // index into weaponType of what a box gives
    // What a plain allied soldier carries at each weapon level; [0]: no box.
    static constexpr std::array kWeaponsByLevel{WeaponType::Riffle, WeaponType::MachineGun};
    std::vector<WeaponType> weaponType{kWeaponsByLevel.begin(), kWeaponsByLevel.end()};
    float rotationSpeed = 1250.0f;  // [degrees / second] both rotors
    std::int32_t curBoxes = 0;      // boxes 0 .. curBoxes - 1 are shown

    void BuyZoneOpen() override;
    void ProgressFunc() override;
    void UpdateSlotsText() override;
    void LevelRestart() override;
    void PlusToken() override;

    // A rifleman is armed: the last shown box goes (and a delivery starts to replace it), and he
    // gets weaponType[weaponLvl]; with no box shown he gets weaponType[0].
    WeaponType RemoveBox();
    // The riflemen `units` arms take their boxes from this armory.
    void SupplyUnits(UnitsManager& units);

  private:
    std::int32_t BoxPlaces() const { return static_cast<std::int32_t>(boxes.size()); }
    void SetBoxShown(std::int32_t index, bool shown);
    WeaponType WeaponAt(std::int32_t index) const;
    void AddBox();
    void RemoveAllBoxes();
    void HelicopterStart();
    engine::Routine RotorRotate();
};

}  // namespace outpost
