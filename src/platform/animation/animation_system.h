#pragma once
// Advances animators, clip players and particle emitters in the frame's animation phase, in the
// order they were created.
#include <cstddef>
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
    // A part's object became active or inactive in the scene: kept beside the list, so that the
    // update skips the parts of hidden objects (most pooled copies) without visiting them.
    void SetActive(const Animator* a, bool active);
    void SetActive(const Animation* a, bool active);
    void SetActive(const ParticleSystem* p, bool active);
    // An emitter with nothing left to show sleeps until it is played again.
    void SetAsleep(const ParticleSystem* p, bool asleep);

    const std::vector<ParticleSystem*>& particleSystems();

  private:
    // Parts in the order they joined. A part that leaves is nulled in place (an update may be
    // walking the list) and the list is closed up after the update, so that adding and removing
    // cost the same with a hundred thousand parts as with ten.
    template <class T>
    struct Parts {
        std::vector<T*> items;
        // Per item: kActive while its object is active in the scene, kAsleep while it asked not
        // to be advanced; advanced when exactly kActive.
        static constexpr unsigned char kActive = 1, kAsleep = 2;
        std::vector<unsigned char> flags;
        std::size_t holes = 0;
        void Add(T* item);
        void Remove(const T* item);
        void Set(const T* item, unsigned char flag, bool on);
        void Close();
    };
    bool updating_ = false;
    Parts<Animator> animators_;
    Parts<Animation> players_;
    Parts<ParticleSystem> particles_;
};

}  // namespace engine
