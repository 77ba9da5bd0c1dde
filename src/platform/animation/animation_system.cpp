#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"

namespace engine {
namespace {
template <class T>
void AdvanceAll(std::vector<T*>& list, float dt) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        T* part = list[i];
        if (part && part->gameObject().activeInHierarchy()) part->Advance(dt);
    }
}
template <class T>
void Sweep(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}
template <class T>
void Add(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

AnimationSystem::AnimationSystem() = default;
AnimationSystem::~AnimationSystem() = default;

template <class T>
void AnimationSystem::Remove(std::vector<T*>& list, T* item, bool updating) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    if (updating) *it = nullptr;
    else list.erase(it);
}

void AnimationSystem::Update(float dt) {
    updating_ = true;
    AdvanceAll(animators_, dt);
    AdvanceAll(players_, dt);
    AdvanceAll(particles_, dt);
    updating_ = false;
    Sweep(animators_);
    Sweep(players_);
    Sweep(particles_);
}

void AnimationSystem::Register(Animator* a) { Add(animators_, a); }
void AnimationSystem::Unregister(Animator* a) { Remove(animators_, a, updating_); }
void AnimationSystem::Register(Animation* a) { Add(players_, a); }
void AnimationSystem::Unregister(Animation* a) { Remove(players_, a, updating_); }
void AnimationSystem::Register(ParticleSystem* p) { Add(particles_, p); }
void AnimationSystem::Unregister(ParticleSystem* p) { Remove(particles_, p, updating_); }

}  // namespace engine
