#pragma once
// Frame services of the running world: delta time, game time, time scale, frame settings.
#include <cstdint>

namespace engine {

struct TimeSettings {
    float fixedDeltaTime = 0.02f;          // [seconds, > 0] one physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // [seconds] longest frame the clock accepts
};

namespace detail {
// The current world's clock as Time reads it: kept by the world, read inline, since projectiles,
// flashes and soldiers ask for the frame's time thousands of times a frame.
struct FrameClock {
    float deltaTime = 0.0f;  // [seconds] scaled frame time; inside a physics step, the step's time
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;  // [seconds] game time since the world started
    std::uint64_t frameCount = 0;
};
// The clock of the current world; null while there is none.
extern const FrameClock* currentClock;
}  // namespace detail

class Time {
  public:
    // Seconds of the current frame times the time scale; inside a physics step, the step's time.
    static float deltaTime() { return detail::currentClock->deltaTime; }
    static float unscaledDeltaTime() { return detail::currentClock->unscaledDeltaTime; }
    // Game time since the world started [seconds], advanced by scaled frame time.
    static float time() { return static_cast<float>(detail::currentClock->time); }
    static double timeAsDouble() { return detail::currentClock->time; }
    static float fixedDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);  // 0 freezes timed waits and physics steps
    static std::uint64_t frameCount() { return detail::currentClock->frameCount; }

    // Frame pacing wishes; the window loop honours them, headless runs step at a fixed 1/60 s.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);  // <= 0: as fast as possible
    static int vSyncCount();
    static void setVSyncCount(int count);  // 0: the frame does not wait for the vertical blank
};

}  // namespace engine
