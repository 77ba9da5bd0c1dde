#include "render/scene_resolution.h"

#include <algorithm>
#include <cmath>

namespace outpost::render {

void SceneResolution::SetDensity(float pixelsPerPoint) {
    density_ = pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f;
    scale_ = std::clamp(scale_, floor(), 1.0f);
}

float SceneResolution::floor() const { return std::min(1.0f, std::max(kMinScale, kMinPixelsPerPoint / density_)); }

void SceneResolution::Observe(float frameSeconds, float budgetSeconds) {
    if (!(frameSeconds > 0.0f) || !(budgetSeconds > 0.0f) || !std::isfinite(frameSeconds) ||
        !std::isfinite(budgetSeconds))
        return;
    // A stall (loading, the tab in the background) says nothing about the drawing.
    frameSeconds = std::min(frameSeconds, budgetSeconds * 4.0f);
    constexpr float kWeight = 1.0f / kSettleFrames;
    average_ = frames_ == 0 && average_ == 0.0f ? frameSeconds : average_ + (frameSeconds - average_) * kWeight;
    inTime_ = average_ > budgetSeconds * 1.05f ? 0 : std::min(inTime_ + 1, kProbeFrames);
    frames_ = std::min(frames_ + 1, kSettleFrames);
    if (frames_ < kSettleFrames) return;
    const float lowest = floor();
    float next = scale_;
    // Down when frames keep running over; back up with plenty to spare, or, where vertical sync
    // holds every frame to its time and hides the spare, after a long run of frames in time.
    if (average_ > budgetSeconds * 1.15f) next = std::max(lowest, scale_ * kStep);
    else if (average_ < budgetSeconds * 0.6f || inTime_ >= kProbeFrames) next = std::min(1.0f, scale_ / kStep);
    if (next != scale_) {
        scale_ = next;
        frames_ = 0;
        inTime_ = 0;
        average_ = 0.0f;
    }
}

}  // namespace outpost::render
