#pragma once
// The pickup on each token: while the player stands in its volume the token asks to be taken.
// Slot tokens of the buildings carry the same behaviour, switched off for good.
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/physics/collider.h"

namespace outpost {

class TokenTrigger : public engine::Behaviour {
  public:
    engine::Ref<engine::BoxCollider> boxCollider;  // content: the pickup volume (found on the object when unset)
    bool isDeactivated = false;                    // a slot token: never collectable

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;
    // A hidden token gets its volume back so the pool can hand it out collectable again.
    void OnDisable() override;
    // Makes this a slot token for good.
    void DeactivateTrigger();
};

}  // namespace outpost
