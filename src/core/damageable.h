#pragma once
// What a projectile hurts. Soldiers and the player take their hits through this, so a bullet or a
// shell never needs to know who it strikes (combat lies below both of them).
#include <cstdint>

#include "platform/behaviour.h"

namespace outpost {

class Damageable : public engine::Behaviour {
  public:
    // Takes `damage` points off; what falls or flashes is the target's own business.
    virtual void TakeDamage(std::int32_t damage) = 0;
};

}  // namespace outpost
