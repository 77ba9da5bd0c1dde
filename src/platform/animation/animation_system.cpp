#include "platform/animation/animation_system.h"
namespace engine {
AnimationSystem::AnimationSystem() = default;
AnimationSystem::~AnimationSystem() = default;
void AnimationSystem::Update(float) {}
}  // namespace engine
