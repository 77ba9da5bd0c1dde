#include "buildings/token_trigger.h"

#include "player/player_controller.h"

namespace outpost {

namespace {
// A token made inside a build scope may be switched off before its Awake has run.
engine::BoxCollider* VolumeOf(TokenTrigger& trigger) {
    if (!trigger.boxCollider) trigger.boxCollider = trigger.GetComponent<engine::BoxCollider>();
    return trigger.boxCollider.get();
}
}  // namespace

void TokenTrigger::Awake() { VolumeOf(*this); }

void TokenTrigger::OnTriggerStay(engine::Collider&) {
    if (isDeactivated) return;
    PlayerController* player = ThePlayer();
    if (!player) return;
    // Refused (full stack or cooldown): stay collectable and try again at the next step.
    if (player->LoadToken(&transform())) {
        if (engine::BoxCollider* volume = VolumeOf(*this)) volume->setEnabled(false);
    }
}

void TokenTrigger::OnDisable() {
    // Hidden at the end of a flight or by the pool: collectable again when next handed out.
    // Only the handle: this also runs while the object is being torn down.
    if (!isDeactivated && boxCollider) boxCollider->setEnabled(true);
}

void TokenTrigger::DeactivateTrigger() {
    isDeactivated = true;
    if (engine::BoxCollider* volume = VolumeOf(*this)) volume->setEnabled(false);
}

}  // namespace outpost
