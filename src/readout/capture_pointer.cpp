#include "readout/capture_pointer.h"

#include <cmath>

#include "capture/fucking_flag.h"
#include "capture/win_trigger.h"
#include "platform/game_object.h"
#include "platform/maths/portable_math.h"
#include "platform/physics/collider.h"
#include "platform/time.h"
#include "platform/ui/ui.h"

namespace outpost {

bool CapturePointer::pointing() const {
    const FuckingFlag* f = flag.get();
    if (!f || !f->winParent || !f->winParent->activeInHierarchy()) return false;
    // The win zone switches its volume off at the first touch: the capture runs from then on.
    const WinTrigger* trigger = f->winTrigger.get();
    return trigger && trigger->boxCollider && trigger->boxCollider->enabled();
}

void CapturePointer::Update() {
    if (!pointer) return;
    const bool show = pointing();
    if (pointer->activeSelf() != show) pointer->SetActive(show);
    if (!show) return;
    // Real time, so the pointer keeps bouncing when the developer keys freeze the game.
    bob_ += engine::Time::unscaledDeltaTime();
    const float bob = bobHeight * (0.5f + 0.5f * engine::maths::Sin(bob_ * 6.0f));
    const WinTrigger& trigger = *flag->winTrigger;
    const float nearEdge = 0.5f * trigger.boxCollider->size.value().z;
    const engine::Vector3 at = trigger.transform().position() - engine::Vector3(0.0f, 0.0f, nearEdge);
    pointer->transform().setPosition(at + engine::Vector3(0.0f, height + bob, 0.0f));
}

}  // namespace outpost
