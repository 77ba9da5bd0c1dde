#include "capture/win_trigger.h"

#include "capture/fucking_flag.h"
#include "player/player_controller.h"

namespace outpost {

void WinTrigger::OnTriggerStay(engine::Collider&) {
    // A switched-off volume stops reporting at once, even later in the same delivery, so only the
    // first contact gets here.
    if (fuckingFlag) fuckingFlag->StartCapture();
    if (PlayerController* player = ThePlayer()) player->CanControl(false);
    DeactivateTrigger();
}

void WinTrigger::ActivateTrigger() {
    if (boxCollider) boxCollider->setEnabled(true);
}

void WinTrigger::DeactivateTrigger() {
    if (boxCollider) boxCollider->setEnabled(false);
}

}  // namespace outpost
