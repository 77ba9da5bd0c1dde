#include "platform/animation/animation_system.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"

namespace engine {
namespace {
template <class T>
void AdvanceAll(std::vector<T*>& list, const std::vector<unsigned char>& flags, unsigned char run, float dt) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (flags[i] != run) continue;
        if (T* part = list[i]) part->Advance(dt);
    }
}
}  // namespace

template <class T>
void AnimationSystem::Parts<T>::Add(T* item) {
    if (!item || item->listSlot.list) return;
    item->listSlot = {this, items.size()};
    items.push_back(item);
    flags.push_back(item->gameObject().activeInHierarchy() ? kActive : 0);
}

template <class T>
void AnimationSystem::Parts<T>::Remove(const T* item) {
    if (!item || item->listSlot.list != this) return;
    items[item->listSlot.index] = nullptr;
    flags[item->listSlot.index] = 0;
    ++holes;
    item->listSlot = {};
}

template <class T>
void AnimationSystem::Parts<T>::Set(const T* item, unsigned char flag, bool on) {
    if (item->listSlot.list != this) return;
    unsigned char& f = flags[item->listSlot.index];
    f = static_cast<unsigned char>(on ? (f | flag) : (f & ~flag));
}

template <class T>
void AnimationSystem::Parts<T>::Close() {
    if (holes == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < items.size(); ++r) {
        T* item = items[r];
        if (!item) continue;
        item->listSlot.index = w;
        flags[w] = flags[r];
        items[w++] = item;
    }
    items.resize(w);
    flags.resize(w);
    holes = 0;
}

AnimationSystem::AnimationSystem() = default;
AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::Update(float dt) {
    updating_ = true;
    AdvanceAll(animators_.items, animators_.flags, Parts<Animator>::kActive, dt);
    AdvanceAll(players_.items, players_.flags, Parts<Animation>::kActive, dt);
    AdvanceAll(particles_.items, particles_.flags, Parts<ParticleSystem>::kActive, dt);
    updating_ = false;
    animators_.Close();
    players_.Close();
    particles_.Close();
}

const std::vector<ParticleSystem*>& AnimationSystem::particleSystems() {
    if (!updating_) particles_.Close();
    return particles_.items;
}

void AnimationSystem::Register(Animator* a) { animators_.Add(a); }
void AnimationSystem::Unregister(Animator* a) { animators_.Remove(a); }
void AnimationSystem::Register(Animation* a) { players_.Add(a); }
void AnimationSystem::Unregister(Animation* a) { players_.Remove(a); }
void AnimationSystem::Register(ParticleSystem* p) { particles_.Add(p); }
void AnimationSystem::Unregister(ParticleSystem* p) { particles_.Remove(p); }
void AnimationSystem::SetActive(const Animator* a, bool active) { animators_.Set(a, Parts<Animator>::kActive, active); }
void AnimationSystem::SetActive(const Animation* a, bool active) { players_.Set(a, Parts<Animation>::kActive, active); }
void AnimationSystem::SetActive(const ParticleSystem* p, bool active) {
    particles_.Set(p, Parts<ParticleSystem>::kActive, active);
}
void AnimationSystem::SetAsleep(const ParticleSystem* p, bool asleep) {
    particles_.Set(p, Parts<ParticleSystem>::kAsleep, asleep);
}

}  // namespace engine
