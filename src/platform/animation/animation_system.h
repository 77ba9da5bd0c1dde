#pragma once
// Advances animators, clip players and particle emitters in the frame's animation phase, in the
// order they were created.
#include <vector>

namespace engine {

class Animator;
class Animation;
class ParticleSystem;

class AnimationSystem {
public:
    AnimationSystem();
    ~AnimationSystem();
    // Advances every part whose object is active in the scene: animators, then clip players, then
    // particle emitters. Parts added during the update wait for the next one.
    void Update(float dt);

    void Register(Animator* a);
    void Unregister(Animator* a);
    void Register(Animation* a);
    void Unregister(Animation* a);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);

    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

private:
    template <class T>
    static void Remove(std::vector<T*>& list, T* item, bool updating);
    bool updating_ = false;  // parts removed during an update are nulled, then swept after it
    std::vector<Animator*> animators_;
    std::vector<Animation*> players_;
    std::vector<ParticleSystem*> particles_;
};

}  // namespace engine
