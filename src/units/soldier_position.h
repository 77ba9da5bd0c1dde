#pragma once
// A battle position of the allied line, handed to one soldier at a time by the units manager.
#include "platform/math.h"

namespace outpost {

struct SoldierPosition {
    bool isFree = false;             // no soldier holds it
    engine::Vector3 position{0.0f};  // [world units]
};

}  // namespace outpost
