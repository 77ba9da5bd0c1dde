#include "units/assistance_trigger.h"

#include <cmath>

#include "platform/physics/physics.h"
#include "units/body_carrier.h"
#include "units/allied_soldier.h"

namespace outpost {

namespace {
constexpr float kRayHeight = 0.5f;  // [world units] low enough for the sandbags to block it
}

// The contact itself is not examined: the layer matrix lets only the player reach this volume.
void AssistanceTrigger::OnTriggerStay(engine::Collider& other) {
    AlliedSoldier* soldier = alliedSoldier.get();
    const engine::Transform* player = BodyCarrier::player.where ? BodyCarrier::player.where() : nullptr;
    if (!soldier || !player) return;
    const engine::Vector3 from = transform().position();
    const engine::Vector3 to = player->position();
    const engine::Vector3 origin(from.x, kRayHeight, from.z);
    const engine::Vector3 direction(to.x - from.x, 0.0f, to.z - from.z);
    const float distance = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Nobody is picked up across a wall.
    if (engine::Physics::Raycast(origin, direction, distance, ObstacleMask)) return;
    soldier->Transporting(true);
}

}  // namespace outpost
