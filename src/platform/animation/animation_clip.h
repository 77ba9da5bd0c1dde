#pragma once
// Clips and animator controllers: content data shared by every copy of a template.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

// Calls the method registered under `function` on the behaviours of the animated object, once
// per loop when playback passes `time`.
struct AnimationEvent {
    float time = 0.0f;  // [seconds from the clip's start, 0..length]
    std::string function;
};

// Keyframes for one child node (found by name under the animated object; empty name: the object
// itself). Values between keys are interpolated linearly; outside, the first or last key holds.
struct AnimationTrack {
    std::string node;
    enum class Property { LocalPosition, LocalEulerAngles, LocalScale } property = Property::LocalEulerAngles;
    std::vector<float> times;     // [seconds], ascending
    std::vector<Vector3> values;  // one per time

    // Derived from the keys on first use, so that posing converts no angles: for an Euler track,
    // the rotations its angles stand for, with extra keys wherever one step turns more than a few
    // degrees, so that blending neighbouring rotations follows the turn the angles describe (a
    // full spin from 0 to 360 included). Neighbours lie in the same hemisphere.
    struct Rotations {
        bool made = false;
        std::vector<float> times;
        std::vector<Quaternion> keys;
    };
    mutable Rotations rotations;
    // Whether every key holds the same value (bit for bit), and then the value posing gives
    // between keys (which differs from the key only in the sign of a zero), so that such a track,
    // nearly half of a figure's, is posed without searching or blending its keys.
    struct Still {
        bool known = false;
        bool constant = false;
        Vector3 inside{0.0f};
        Quaternion insideRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    mutable Still still;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // [seconds, > 0]
    bool loop = true;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<AnimationTrack> tracks;
};
using ClipPtr = std::shared_ptr<const AnimationClip>;

// One state per value of the integer parameter "AnimState"; the state's clip plays from 0 each
// time the state is entered.
struct AnimatorController {
    std::string name;
    std::map<int, ClipPtr> states;
    int defaultState = 0;
};
using ControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
