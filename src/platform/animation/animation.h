#pragma once
// The clip player: plays and stops named clips on its object (buildings' working loops, the
// helicopter's delivery) and tells whether one plays.
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/clip_playback.h"
#include "platform/animation/bound_track.h"
#include "platform/component.h"
#include "platform/list_slot.h"
#include "platform/object.h"

namespace engine {
class Transform;
}

namespace engine {

class Animation final : public Component {
  public:
    ~Animation() override;

    std::vector<ClipPtr> clips;
    std::string defaultClip;  // what Play() plays
    bool playAutomatically = false;

    // One clip plays at a time. A looping clip plays until stopped; any other ends by itself
    // after its length, holding its last frame. Clips deliver their events as the animator's do.
    bool Play();                       // the default clip (the first clip when none is named); false when there is none
    bool Play(std::string_view name);  // stops any other clip; restarts this one from 0; false when unknown
    void Stop();
    void Stop(std::string_view name);  // only if that clip plays
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    const std::string& playingClip() const { return playing_; }
    float playTime() const { return time_; }

    // Advanced by the animation phase while the object is active in the scene. With
    // playAutomatically, the first advance plays the default clip.
    void Advance(float dt);

    // Kept by the engine's list of these parts; not for game code.
    mutable detail::ListSlot listSlot;

  protected:
    void OnAttached() override;
    void OnDetaching() override;
    void OnHierarchyActiveChanged(bool active) override;

  private:
    std::string playing_;
    float time_ = 0.0f;
    ClipPtr clip_;
    bool fresh_ = false;  // the clip has not had its first advance yet
    bool autoChecked_ = false;
    bool warnedReceiver_ = false;
    detail::EventReceivers eventReceivers_;
    unsigned epoch_ = 0;  // bumped by every Play and Stop
    std::vector<detail::BoundTrack> trackNodes_;
    detail::DeferredPose pose_;  // last: written (or released) before the nodes it names go
};

}  // namespace engine
