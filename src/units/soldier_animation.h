#pragma once
// Drives a soldier's animator through its one integer parameter "AnimState".
#include <cstdint>

#include "platform/animation/animator.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "units/soldier.h"

namespace outpost {

class SoldierAnimation : public engine::Behaviour {
  public:
    // The animator's identifier of the parameter name "AnimState".
    static const std::int32_t AnimState;

    engine::Ref<engine::Animator> animator;  // content

    // Sets "AnimState" to the value, every call (the animator ignores an unchanged value).
    void ChangeAnimation(AnimationSoldier state);
    // "AnimState" read back (Death, 0, without an animator).
    AnimationSoldier GetAnimationState() const;
};

}  // namespace outpost
