#pragma once
// Advances animators, clip players and particle emitters. (Stub: filled in by the animation layer.)
namespace engine {
class AnimationSystem {
public:
    AnimationSystem();
    ~AnimationSystem();
    void Update(float dt);
};
}  // namespace engine
