#pragma once
// How finely the 3D scene is drawn. On a dense screen (a phone's two or three pixels per point)
// a frame that keeps missing its time may draw the world at fewer pixels and stretch it to the
// screen; the interface is always drawn at the screen's own resolution. Never below 1.4 scene
// pixels per point, nor below half the screen's pixels across; on an ordinary screen, never at all.
namespace outpost::render {

class SceneResolution {
  public:
    static constexpr float kMinPixelsPerPoint = 1.4f;
    static constexpr float kMinScale = 0.5f;
    static constexpr float kStep = 0.85f;     // one step down multiplies the scale by this
    static constexpr int kSettleFrames = 30;  // frames between two changes, and averaged over
    static constexpr int kProbeFrames = 600;  // frames in time before a step back up is tried

    // Screen pixels per point (CSS pixel, window coordinate unit); 1 on a desktop monitor.
    void SetDensity(float pixelsPerPoint);
    // One frame: the time from the last frame's start to this one's, and the time it should take.
    void Observe(float frameSeconds, float budgetSeconds);

    // The share of the screen's pixels across (and down) the scene is drawn at, in (0, 1].
    float scale() const { return scale_; }
    float floor() const;

  private:
    float density_ = 1.0f;
    float scale_ = 1.0f;
    float average_ = 0.0f;  // [seconds] frame time, smoothed
    int frames_ = 0;        // since the last change
    int inTime_ = 0;        // frames in a row whose smoothed time was within the budget
};

}  // namespace outpost::render
