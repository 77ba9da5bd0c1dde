#pragma once
// The hospital: once bought, each contact tick takes one wounded soldier the player carries (up to
// maxSlots inside). While any are inside it works, and each production cycle sends out one healed
// soldier of the same class at one of its spawn positions. While the player carries wounded, an
// arrow at the screen's edge points to it. It keeps no tokens; its slot label counts the wounded.
#include <vector>

#include "buildings/building.h"
#include "core/game_types.h"
#include "platform/animation/animation.h"
#include "platform/animation/particle_system.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace outpost {

class HelpIcon;

class Hospital : public Building {
  public:
    engine::Ref<engine::Transform> unloadPoint;                  // content: where carried soldiers are put down
    engine::Ref<engine::Animation> breathAnim;                   // content: the working loop (its default clip)
    std::vector<engine::Ref<engine::Transform>> spawnPositions;  // content: where healed soldiers appear; >= 1
    engine::Ref<HelpIcon> helpIcon;                              // content: the hospital's edge arrow
    engine::Ref<engine::ParticleSystem> healField;               // content: the healing effect while it works
    std::vector<SoldierClass> sicksSoldiers;                     // the wounded inside, in order of arrival
    bool isActiveHelpIcon = false;                               // the arrow is registered

    void Start() override;  // the base start, then listens to the player's body events

    void BuyZoneOpen() override;
    void ProgressFunc() override;
    void UpdateSlotsText() override;
    void LevelRestart() override;

  private:
    void PlayerTakeNewBody();
    void PlayerUnloadAllBody();
};

}  // namespace outpost
