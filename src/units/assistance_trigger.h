#pragma once
// The pickup volume around a fallen ally: the player standing inside with no wall (layer 9)
// between them picks him up.
#include "core/game_layers.h"
#include "platform/behaviour.h"
#include "platform/object.h"

namespace outpost {

class AlliedSoldier;

class AssistanceTrigger : public engine::Behaviour {
  public:
    static constexpr int ObstacleMask = game_layers::kObstacle.mask();  // walls that block a pickup

    engine::Ref<AlliedSoldier> alliedSoldier;  // content: the soldier it belongs to

    void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace outpost
