#pragma once
// The barracks: once bought it takes tokens into its slots; when every slot is full it works one
// production cycle and sends out one allied soldier of its class, then empties its slots. It makes
// at most maxSoldiers soldiers a level; after that its slot label reads "MAX" and it takes nothing.
#include <cstdint>
#include <string>

#include "buildings/building.h"
#include "core/game_types.h"
#include "platform/animation/animation.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "platform/ui/ui.h"

namespace outpost {

class Barracks : public Building {
  public:
    static inline const std::string MaxText = "MAX";  // the slot label once the level's allowance is used

    engine::Ref<engine::Text> soldierCountText;       // content: soldiers made / allowed
    engine::Ref<engine::Transform> spawnPoint;        // content: where new soldiers appear
    engine::Ref<engine::Animation> breathAnim;        // content: the working loop (its default clip)
    SoldierClass spawnClass = SoldierClass::Soldier;  // content: class of the soldiers it makes
    std::int32_t curSoldiers = 0;                     // soldiers made this level (not soldiers alive)
    std::int32_t maxSoldiers = 5;                     // [soldiers, >= 0] allowance per level

    void BuyZoneOpen() override;
    void ProgressFunc() override;
    void UpdateSlotsText() override;
    void LevelRestart() override;
    void PlusToken() override;
};

}  // namespace outpost
