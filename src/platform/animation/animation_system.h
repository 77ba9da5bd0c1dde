#pragma once
// Advances animators, clip players and particle emitters in the frame's animation phase, in the
// order they were created.
#include <cstddef>
#include <unordered_map>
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
    void SetActive(const Animator* a, bool active) { animators_.SetActive(a, active); }
    void SetActive(const Animation* a, bool active) { players_.SetActive(a, active); }
    void SetActive(const ParticleSystem* p, bool active) { particles_.SetActive(p, active); }

    const std::vector<ParticleSystem*>& particleSystems();

private:
    // Parts in the order they joined. A part that leaves is nulled in place (an update may be
    // walking the list) and the list is closed up after the update, so that adding and removing
    // cost the same with a hundred thousand parts as with ten.
    template <class T>
    struct Parts {
        std::vector<T*> items;
        std::vector<unsigned char> active;  // per item: its object is active in the scene
        std::unordered_map<const T*, std::size_t> index;
        std::size_t holes = 0;
        void Add(T* item);
        void Remove(const T* item);
        void SetActive(const T* item, bool on) {
            if (auto it = index.find(item); it != index.end()) active[it->second] = on;
        }
        void Close();
    };
    bool updating_ = false;
    Parts<Animator> animators_;
    Parts<Animation> players_;
    Parts<ParticleSystem> particles_;
};

}  // namespace engine
