#pragma once
// Where an open hospital takes the wounded from the player. Bought, the building stands in front
// of its pad and would hide the place it takes them at; so while the hospital is open its contact
// volume reaches out from the building's door towards the battle, where a player coming back with
// the wounded meets it in view, and a glowing ring on the ground shows it. While the building is
// closed the volume is its buy pad's, as for any building.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics/collider.h"

namespace outpost {

class Building;

class DropOffPad : public engine::Behaviour {
  public:
    engine::Ref<Building> building;
    engine::Ref<engine::BoxCollider> volume;               // the building's contact volume (its buy zone's too)
    engine::Ref<engine::GameObject> ring;                  // the glowing ring, shown while the building is open
    engine::Vector3 closedCenter{0.0f}, closedSize{1.0f};  // [world units, the building's frame] the pad's
    engine::Vector3 openCenter{0.0f}, openSize{1.0f};      // [world units, the building's frame] at the door

    void Update() override;
    void FixedUpdate() override;

  private:
    void Sync();
};

}  // namespace outpost
