#pragma once
// The animator: an integer parameter "AnimState" selects a state of its controller; the state's
// clip plays, moves child nodes by its tracks and delivers its events by method name.
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/component.h"

namespace engine {

class Transform;

class Animator final : public Component {
public:
    ~Animator() override;

    ControllerPtr controller;
    float speed = 1.0f;  // playback rate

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

    // Advances playback by dt (scaled by speed), applies tracks and fires the events passed.
    void Advance(float dt);

protected:
    void OnAttached() override;
    void OnDetaching() override;

private:
    struct Param {
        int id;
        int value;
    };
    std::vector<Param> params_;
    int state_ = 0;
    bool stateEntered_ = false;
    float stateTime_ = 0.0f;
};

}  // namespace engine
