#include "buildings/drop_off_pad.h"

#include "buildings/building.h"
#include "platform/game_object.h"

namespace outpost {

void DropOffPad::Update() { Sync(); }

// Before the physics step too, so the volume has its shape in the step right after the purchase.
void DropOffPad::FixedUpdate() { Sync(); }

void DropOffPad::Sync() {
    const bool open = building && building->isOpen;
    if (volume) {
        const engine::Vector3 center = open ? openCenter : closedCenter;
        const engine::Vector3 size = open ? openSize : closedSize;
        volume->center = center;  // a field that counts only real changes
        volume->size = size;
    }
    if (ring && ring->activeSelf() != open) ring->SetActive(open);
}

}  // namespace outpost
