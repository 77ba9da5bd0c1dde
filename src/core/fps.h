#pragma once
// Developer keys on a hardware keyboard: Q screenshot, W freeze game time, E normal speed,
// R wipe the preference store (not the save file).
#include <cstdint>

#include "platform/behaviour.h"

namespace outpost {

class FPS : public engine::Behaviour {
  public:
    std::int32_t number = 0;  // number of the next screenshot

    void Update() override;
};

}  // namespace outpost
