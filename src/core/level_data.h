#pragma once
// The behaviour on the root of every level template: hands the level's content to the units
// manager and puts the level's scripted fire out when the level is completed.
#include <vector>

#include "core/damageable.h"
#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace outpost {

class LevelData : public engine::Behaviour {
  public:
    // The enemy soldiers placed in the template. Their behaviour (EnemySoldier) lives above the
    // core; here they are what a projectile hurts, and the units manager readies them as enemies.
    std::vector<engine::Ref<Damageable>> enemySoldiers;
    std::vector<engine::Ref<engine::Transform>> soldierTransPos;  // allied battle position markers
    std::vector<engine::Ref<engine::Transform>> mortarTransPos;   // allied mortar position markers
    std::vector<engine::Ref<engine::Transform>> dropTransPos;     // supply-drop landing markers
    engine::Ref<engine::GameObject> bulletEnv;                    // group of scripted fire sources

    // Subscribes CompleteLevel to OnLevelComplete; once this copy is destroyed the bus skips it.
    void Start() override;

    // The field itself, not a copy.
    std::vector<engine::Ref<Damageable>>& GetEnemySoldiers() { return enemySoldiers; }
    // World positions of the markers now, in marker order (a missing marker gives the origin).
    std::vector<engine::Vector3> GetSoldierPositions() const;
    std::vector<engine::Vector3> GetMortarPositions() const;
    std::vector<engine::Vector3> GetDropPositions() const;

    // Deactivates bulletEnv, which stops the level's scripted fire.
    void CompleteLevel();
};

}  // namespace outpost
