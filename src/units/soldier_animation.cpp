/*
 * Writes the soldier's animation to the animator and reads it back from there, keeping no copy of
 * its own.
 */
#include "units/soldier_animation.h"

namespace outpost {

const std::int32_t SoldierAnimation::AnimState = engine::Animator::StringToHash("AnimState");

void SoldierAnimation::ChangeAnimation(AnimationSoldier state) {
    if (animator) animator->SetInteger(AnimState, static_cast<int>(state));
}

AnimationSoldier SoldierAnimation::GetAnimationState() const {
    // With Death as the fallback, a body without an animator can still count as fallen.
    return animator ? static_cast<AnimationSoldier>(animator->GetInteger(AnimState)) : AnimationSoldier::Death;
}

}  // namespace outpost
