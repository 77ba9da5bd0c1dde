#pragma once
// The one who carries fallen allies off the field on foot: the player, whose folder lies above the
// units. The scene's assembly wires these (ConnectLevelCycle); unwired, nobody picks a body up.
#include <functional>

#include "platform/transform.h"

namespace outpost {

class AlliedSoldier;

struct BodyCarrier {
    std::function<const engine::Transform*()> where;  // where he stands; null when there is none
    std::function<bool()> canTakeBody;                // his arms are not full
    std::function<void(AlliedSoldier&)> loadBody;     // the body is his to carry now

    static BodyCarrier player;
};

}  // namespace outpost
