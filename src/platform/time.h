#pragma once
// Frame services of the running world: delta time, game time, time scale, frame settings.
#include <cstdint>

namespace engine {

struct TimeSettings {
    float fixedDeltaTime = 0.02f;          // [seconds, > 0] one physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // [seconds] longest frame the clock accepts
};

class Time {
  public:
    // Seconds of the current frame times the time scale; inside a physics step, the step's time.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Game time since the world started [seconds], advanced by scaled frame time.
    static float time();
    static double timeAsDouble();
    static float fixedDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);  // 0 freezes timed waits and physics steps
    static std::uint64_t frameCount();

    // Frame pacing wishes; the window loop honours them, headless runs step at a fixed 1/60 s.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);  // <= 0: as fast as possible
    static int vSyncCount();
    static void setVSyncCount(int count);  // 0: the frame does not wait for the vertical blank
};

}  // namespace engine
