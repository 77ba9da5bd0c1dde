/*
 * Keeps a list of parts for each of three kinds and advances the active ones once per Update:
 * animators, then clip players, then particle systems. A parallel array of flag bytes tells which
 * to visit. Removal leaves a hole, so indexes stay valid during a pass, and Close packs the lists
 * afterwards.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"
#include "platform/prefetch.h"

namespace engine {
namespace {
// True when one of the eight flags in `word` equals `run` (a zero byte of word ^ run in each byte).
bool AnyOfEightIs(std::uint64_t word, unsigned char run) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const std::uint64_t y = word ^ (kOnes * run);
    // A byte equal to `run` is zero in y, and only a zero byte can start the borrow that sets a
    // high bit here. The borrow may mark bytes above it too, so the result tells whether there is
    // a match, not where.
    return ((y - kOnes) & ~y & kHighs) != 0;
}

template <class T>
void AdvanceAll(std::vector<T*>& list, const std::vector<unsigned char>& flags, unsigned char run, float dt) {
    // The count is fixed at the start, so parts added during the pass wait for the next one.
    const std::size_t n = list.size();
    std::size_t i = 0;
    while (i < n) {
        // Most parts are hidden pooled copies or sleeping emitters: eight flags at a time pass
        // over them without visiting the list, in the same order as one by one.
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, flags.data() + i, sizeof word);
            if (!AnyOfEightIs(word, run)) {
                i += 8;
                continue;
            }
        }
        const std::size_t end = std::min(n, i + 8);
        for (; i < end; ++i) {
            // flags may have grown meanwhile (parts added during the update wait): read by index.
            if (i + kPrefetchAhead < n && flags[i + kPrefetchAhead] == run) PrefetchLines<2>(list[i + kPrefetchAhead]);
            // The flags must equal `run` exactly, so an active part that is also asleep is
            // skipped. They are read afresh for each part, so one removed or hidden earlier in
            // this block is skipped too.
            if (flags[i] != run) continue;
            if (T* part = list[i]) part->Advance(dt);
        }
    }
}
}  // namespace

template <class T>
void AnimationSystem::Parts<T>::Add(T* item) {
    // A part already in a list is ignored, so registering twice does not advance it twice.
    if (!item || item->listSlot.list) return;
    item->listSlot = {this, items.size()};
    items.push_back(item);
    flags.push_back(item->gameObject().activeInHierarchy() ? kActive : 0);
}

template <class T>
void AnimationSystem::Parts<T>::Remove(const T* item) {
    if (!item || item->listSlot.list != this) return;
    // The slot is emptied, not erased, because a pass may be running over these indexes.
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
        // Packing keeps the order and moves flag and part together; the part's stored index must
        // follow, or Remove and Set would touch another part's slot.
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
    // During an update the list must not be packed under the running loop, so a caller may then
    // meet null entries.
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
