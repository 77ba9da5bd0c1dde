#pragma once
// How well the test player plays. `expert` is the test player as it always was: it reacts at
// once, pushes the stick exactly where its path goes and runs for the wounded the moment they
// fall. The other skills put a person's thumb between its decisions and the stick, so that a
// balance report can tell a level that only a machine wins from one a casual player enjoys:
//   casual  reacts a quarter of a second late, its thumb wanders a little off the way, it takes
//           a moment before it runs for a wounded ally and carries him at a slower pace;
//   novice  all of that, more so.
// Every draw comes from a generator of its own seeded from the run's seed, so a skill plays the
// same way for the same seed, and the game's own random sources are never touched.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace outpost::autoplay {

enum class PlaySkill { Expert, Casual, Novice };

inline constexpr std::string_view kPlaySkillNames[] = {"expert", "casual", "novice"};

std::string_view NameOf(PlaySkill skill);
// The skill of a name as the command line spells it ("casual"), or nullopt.
std::optional<PlaySkill> PlaySkillNamed(std::string_view name);

struct ThumbSettings {
    float reactionDelay = 0.0f;     // [s, >= 0] between a decision and the stick showing it
    float wander = 0.0f;            // [radians] how far the push drifts off the intended way
    float wanderPeriod = 1.0f;      // [s, > 0] how often the drift picks a new aim
    float pushFactor = 1.0f;        // [0..1] how far the stick is pushed (1: to the rim)
    float carryPush = 1.0f;         // [0..1] the push while wounded are carried
    float rescueHesitation = 0.0f;  // [s] before running for a wounded ally once one is seen
};

ThumbSettings SettingsOf(PlaySkill skill);

// Turns the test player's intended stick into what a thumb of the given skill makes of it.
class Thumb {
  public:
    Thumb(PlaySkill skill, std::uint64_t seed);
    PlaySkill skill() const { return skill_; }
    // `intended`: the axes the test player wants now; `activity` what it is doing ("body" when it
    // runs for a wounded ally); `carrying` whether wounded ride on its back; `time` [s] real time.
    engine::Vector2 Apply(double time, engine::Vector2 intended, std::string_view activity, bool carrying,
                          bool inDanger);

  private:
    float NextUnit();  // [-1, 1]
    PlaySkill skill_;
    ThumbSettings settings_;
    std::uint64_t state_;
    struct Past {
        double time;
        engine::Vector2 axes;
    };
    std::deque<Past> past_;
    double nextAim_ = 0.0;
    float aimFrom_ = 0.0f, aimTo_ = 0.0f;
    double aimStart_ = 0.0;
    double hesitateUntil_ = -1.0;
    bool wasRescuing_ = false;
};

}  // namespace outpost::autoplay
