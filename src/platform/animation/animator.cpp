#include "platform/animation/animator.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/animation/animation_system.h"
#include "platform/animation/clip_playback.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace engine {
namespace {
// FNV-1a of the name: the same number in every run, and no table to grow.
int Hash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}
const int kAnimState = Hash("AnimState");
}  // namespace

// The pose names trackNodes_, which lies after it and so would go first: it is released here,
// while both are whole.
Animator::~Animator() { pose_.Release(); }

void Animator::OnAttached() { world().animation().Register(this); }
void Animator::OnDetaching() {
    pose_.Write();
    world().animation().Unregister(this);
}
void Animator::OnHierarchyActiveChanged(bool active) { world().animation().SetActive(this, active); }

int Animator::StringToHash(std::string_view name) { return Hash(name); }

void Animator::SetInteger(int id, int value) {
    Param* p = nullptr;
    for (Param& q : params_)
        if (q.id == id) p = &q;
    if (p) p->value = value;
    else params_.push_back({id, value});
    // Setting 0 on a fresh animator still enters state 0: state_ already holds 0, but hasState_ is
    // false.
    if (id == kAnimState && (!hasState_ || state_ != value)) EnterState(value);
}

int Animator::GetInteger(int id) const {
    for (const Param& q : params_)
        if (q.id == id) return q.value;
    return 0;
}

const AnimationClip* Animator::currentClip() const {
    // After a controller swap clip_ still belongs to the old controller, so the lookup below
    // answers with the clip the next advance will enter.
    if (controller.get() == boundController_) return clip_.get();
    if (!controller || !hasState_) return nullptr;
    auto it = controller->states.find(state_);
    return it == controller->states.end() ? nullptr : it->second.get();
}

void Animator::EnterState(int value) {
    pose_.Write();  // the old clip's pose stands where the new one has no track
    state_ = value;
    hasState_ = true;
    stateEntered_ = false;
    stateTime_ = 0.0f;
    tracksBound_ = false;
    ++epoch_;
    clip_.reset();
    if (controller.get() != boundController_ && controller) {
        // Room for the largest clip's tracks, so that later state changes never allocate.
        std::size_t most = 0;
        for (const auto& entry : controller->states)
            if (entry.second) most = std::max(most, entry.second->tracks.size());
        trackNodes_.reserve(most);
    }
    boundController_ = controller.get();
    if (!controller) return;
    auto it = controller->states.find(value);
    if (it != controller->states.end()) clip_ = it->second;
    else
        Log::Warning("Animator on '" + gameObject().name() + "': controller '" + controller->name + "' has no state " +
                     std::to_string(value));
}

void Animator::Advance(float dt) {
    if (!controller) return;
    if (!hasState_) {
        bool set = false;
        for (const Param& q : params_)
            if (q.id == kAnimState) set = true;
        EnterState(set ? GetInteger(kAnimState) : controller->defaultState);
    } else if (controller.get() != boundController_) {
        EnterState(state_);  // a controller swapped in: its clip for the same state starts over
    }
    const AnimationClip* clip = clip_.get();
    if (!clip) return;
    if (!tracksBound_) {
        detail::BindTracks(*clip, gameObject(), trackNodes_);
        tracksBound_ = true;
    }
    const unsigned epoch = epoch_;
    const bool includeStart = !stateEntered_;
    stateEntered_ = true;
    detail::EventSink sink{&gameObject(), &warnedReceiver_, &eventReceivers_};
    auto still = [this, epoch] { return epoch_ == epoch && gameObject().activeInHierarchy(); };
    detail::StepResult r = detail::StepClip(*clip, stateTime_, dt * speed, includeStart, sink, still);
    if (epoch_ != epoch) return;
    stateTime_ = r.time;
    pose_.Owe(*clip, stateTime_, trackNodes_);
}

}  // namespace engine
