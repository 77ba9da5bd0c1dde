#pragma once
// Frame lengths for runs without a window: a fixed rate, jitter around it and a long frame at
// every level build, so what the real clock does to a phone (30 to 120 Hz screens, frames that
// wobble, a hitch while a level is built) can be played again from the command line.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/random.h"

namespace outpost::session {

struct FrameProfile {
    double fps = 60.0;    // [frames / second, 1 to 1000] the nominal rate
    double jitter = 0.0;  // [0 to 0.9] each frame lasts 1/fps x (1 +- up to this share)
    double hitch = 0.0;   // [seconds, 0 to the engine's longest frame] one frame this long at the
                          // first frame and after every level build; 0: none
    // Empty when the profile is usable; otherwise one line saying which value is out of range.
    std::string Check() const;
};

// Hands out the length of each frame of a profiled run. The jitter comes from its own generator,
// seeded from the run's seed, so it never draws from the game's random sources and the same seed
// and profile give the same frames.
class FrameClock {
  public:
    FrameClock(const FrameProfile& profile, std::uint64_t seed);

    // The next frame's length [seconds]; `levelBuilt` says a level was built during the frame
    // before, so this one carries the hitch.
    float Next(bool levelBuilt);
    const FrameProfile& profile() const { return profile_; }

  private:
    FrameProfile profile_;
    engine::Pcg32 jitter_;
    bool first_ = true;
};

}  // namespace outpost::session
