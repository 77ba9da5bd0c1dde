#pragma once
// The animator: an integer parameter "AnimState" selects a state of its controller; the state's
// clip plays, moves child nodes by its tracks and delivers its events by method name.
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

// Aligned to a cache line: what every advance reads fits the first two (see the fields below).
class alignas(64) Animator final : public Component {
  public:
    ~Animator() override;

    ControllerPtr controller;

    // Stable identifier of a parameter name (the same name always gives the same number).
    static int StringToHash(std::string_view name);
    // Setting a new value enters that state at once (its clip restarts at 0 on the next advance);
    // setting the value it already holds changes nothing.
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    int currentState() const { return state_; }
    float stateTime() const { return stateTime_; }
    const AnimationClip* currentClip() const;

    // Advances playback by dt (scaled by speed), applies tracks and fires the events passed:
    // each event once per loop, at time 0 too when the state is entered and at each loop wrap. A
    // non-looping clip holds its last frame and fires nothing more. An event whose receiver
    // enters another state ends this advance; the new state starts at 0 on the next one.
    // Allocates nothing once its nodes are bound. The pose is written when first looked at.
    void Advance(float dt);

  private:
    // What every advance reads comes first, in the two cache lines that start with the
    // component's own fields, so a pass over thousands of soldiers' animators touches only those.
    ClipPtr clip_;
    const AnimatorController* boundController_ = nullptr;
    detail::DeferredPose pose_;  // released by the destructor before trackNodes_ goes

  public:
    float speed = 1.0f;  // playback rate

  private:
    float stateTime_ = 0.0f;
    unsigned epoch_ = 0;  // bumped at every state entry, so an advance notices a change
    int state_ = 0;
    bool hasState_ = false;      // a state has been entered (before that, the first advance enters one)
    bool stateEntered_ = false;  // the current state's clip has had its first advance
    bool tracksBound_ = false;
    bool warnedReceiver_ = false;

  public:
    // Kept by the engine's list of these parts; not for game code.
    mutable detail::ListSlot listSlot;

  protected:
    void OnAttached() override;
    void OnDetaching() override;
    void OnHierarchyActiveChanged(bool active) override;

  private:
    struct Param {
        int id;
        int value;
    };
    void EnterState(int value);
    std::vector<Param> params_;
    std::vector<detail::BoundTrack> trackNodes_;
    detail::EventReceivers eventReceivers_;
};

}  // namespace engine
