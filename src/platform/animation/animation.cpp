/*
 * Plays one clip at a time on an object. Play binds the clip's tracks to nodes, and each Advance
 * steps the time, delivers events and leaves the pose owed to `pose_`. That owed pose is written
 * out before the clip is replaced, stopped or ended, or the component detached.
 */
#include "platform/animation/animation.h"

#include "platform/animation/animation_system.h"
#include "platform/animation/clip_playback.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace engine {

Animation::~Animation() = default;

void Animation::OnAttached() { world().animation().Register(this); }
void Animation::OnDetaching() {
    pose_.Write();
    world().animation().Unregister(this);
}
void Animation::OnHierarchyActiveChanged(bool active) { world().animation().SetActive(this, active); }

bool Animation::Play() {
    // A default name that matches no clip makes this fail; it does not fall back to the first
    // clip.
    if (!defaultClip.empty()) return Play(defaultClip);
    for (const ClipPtr& c : clips)
        if (c) return Play(c->name);
    Log::Warning("Animation on '" + gameObject().name() + "': no clip to play");
    return false;
}

bool Animation::Play(std::string_view name) {
    ClipPtr found;
    for (const ClipPtr& c : clips)
        if (c && c->name == name) {
            found = c;
            break;
        }
    if (!found) {
        Log::Warning("Animation on '" + gameObject().name() + "': no clip '" + std::string(name) + "'");
        return false;
    }
    pose_.Write();  // the old clip's pose stands where the new one has no track
    ++epoch_;
    clip_ = std::move(found);
    playing_ = clip_->name;
    time_ = 0.0f;
    fresh_ = true;
    autoChecked_ = true;  // an explicit play wins over playing automatically
    detail::BindTracks(*clip_, gameObject(), trackNodes_);
    return true;
}

void Animation::Stop() {
    pose_.Write();
    ++epoch_;
    clip_.reset();
    playing_.clear();
    time_ = 0.0f;
    fresh_ = false;
}

void Animation::Stop(std::string_view name) {
    if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(std::string_view name) const { return clip_ && playing_ == name; }
bool Animation::isPlaying() const { return clip_ != nullptr; }

void Animation::Advance(float dt) {
    if (!autoChecked_) {
        autoChecked_ = true;
        if (playAutomatically) Play();
    }
    if (!clip_) return;
    // Hold the clip: a receiver may stop or replace it while its events are delivered.
    ClipPtr clip = clip_;
    // An event receiver may call Play or Stop during the step. The changed epoch then ends this
    // advance, so the old clip's time and pose do not overwrite the new state. If the object is
    // merely deactivated, the epoch stays and the time reached is kept.
    const unsigned epoch = epoch_;
    const bool includeStart = fresh_;
    fresh_ = false;
    detail::EventSink sink{&gameObject(), &warnedReceiver_, &eventReceivers_};
    auto still = [this, epoch] { return epoch_ == epoch && gameObject().activeInHierarchy(); };
    detail::StepResult r = detail::StepClip(*clip, time_, dt, includeStart, sink, still);
    if (epoch_ != epoch) return;
    time_ = r.time;
    pose_.Owe(*clip, time_, trackNodes_);
    if (r.ended) {
        // The last frame is written while the clip is still held, so the object keeps it.
        pose_.Write();
        clip_.reset();
        playing_.clear();
    }
}

}  // namespace engine
