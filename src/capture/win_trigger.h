#pragma once
// The flag's win zone. The first physics step in which anything stays inside it starts the
// capture, takes the player's control and switches the volume off, so the capture starts once.
// The layer matrix lets only the player reach this volume; the collider is not looked at.
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/physics/collider.h"

namespace outpost {

class FuckingFlag;

class WinTrigger : public engine::Behaviour {
  public:
    engine::Ref<FuckingFlag> fuckingFlag;          // content: the flag it starts
    engine::Ref<engine::BoxCollider> boxCollider;  // content: the win zone's volume (a trigger)

    void OnTriggerStay(engine::Collider& other) override;

    // Switches the volume on again (the flag's Restart does this).
    void ActivateTrigger();

  private:
    void DeactivateTrigger();
};

}  // namespace outpost
