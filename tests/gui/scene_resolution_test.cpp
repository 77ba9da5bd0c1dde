// When the world is drawn below the screen's resolution: only on dense screens, only while frames
// keep running over their time, never below the floor, and back up when there is time to spare.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/scene_resolution.h"

using outpost::render::SceneResolution;

namespace {

// Frame times below are multiples of this budget, about 16.7 ms, so 3 * kBudget is a 50 ms frame.
constexpr float kBudget = 1.0f / 60.0f;

// Frames add to what r has already observed, so consecutive calls on one object form a single
// unbroken run.
float After(SceneResolution& r, int frames, float seconds) {
    for (int i = 0; i < frames; ++i) r.Observe(seconds, kBudget);
    return r.scale();
}

TEST(SceneResolution, SlowFramesOnADenseScreenStepDownToTheFloorAndStop) {
    // The floor stays at full scale for density 1.25 and stops falling at 0.5, which densities 3
    // and 4 share.
    struct Case {
        float density, floor;
    } cases[] = {{1.0f, 1.0f}, {1.25f, 1.0f}, {2.0f, 0.7f}, {3.0f, 0.5f}, {4.0f, 0.5f}};
    for (const Case& c : cases) {
        SceneResolution r;
        r.SetDensity(c.density);
        EXPECT_FLOAT_EQ(r.floor(), c.floor) << c.density;
        // Holds on the dense screens only while kSettleFrames is above 10.
        EXPECT_FLOAT_EQ(After(r, 10, 3 * kBudget), 1.0f) << "one bad moment is not a trend: " << c.density;
        EXPECT_FLOAT_EQ(After(r, 1000, 3 * kBudget), c.floor) << c.density;
    }
}

TEST(SceneResolution, EachStepWaitsForTheFramesToSettle) {
    SceneResolution r;
    r.SetDensity(3.0f);
    After(r, SceneResolution::kSettleFrames, 3 * kBudget);
    EXPECT_FLOAT_EQ(r.scale(), SceneResolution::kStep);
    // The wait starts afresh after a step: one frame short of kSettleFrames changes nothing, and
    // the next frame brings the second step.
    After(r, SceneResolution::kSettleFrames - 1, 3 * kBudget);
    EXPECT_FLOAT_EQ(r.scale(), SceneResolution::kStep);
    After(r, 1, 3 * kBudget);
    // Steps multiply, so this needs kStep squared to stay at or above the 0.5 floor of density 3.
    EXPECT_FLOAT_EQ(r.scale(), SceneResolution::kStep * SceneResolution::kStep);
}

TEST(SceneResolution, ComesBackUpWithTimeToSpareOrAfterALongRunInTime) {
    // Frames well under budget raise the scale within a few settle periods, while frames exactly
    // on budget need a run somewhere between half and twice kProbeFrames.
    struct Case {
        const char* what;
        float seconds;
        int frames;
        bool up;
    } cases[] = {
        {"plenty to spare", 0.4f * kBudget, SceneResolution::kSettleFrames * 4, true},
        {"just over its time", 1.1f * kBudget, SceneResolution::kProbeFrames * 2, false},
        {"held to its time by vertical sync, briefly", kBudget, SceneResolution::kProbeFrames / 2, false},
        {"held to its time by vertical sync, long", kBudget, SceneResolution::kProbeFrames * 2, true},
    };
    for (const Case& c : cases) {
        SceneResolution r;
        r.SetDensity(2.0f);
        // Starts each case from the 0.7 floor, with a fresh object so no counts carry over.
        const float low = After(r, 1000, 3 * kBudget);
        ASSERT_LT(low, 1.0f);
        EXPECT_EQ(After(r, c.frames, c.seconds) > low, c.up) << c.what;
    }
    SceneResolution r;
    r.SetDensity(2.0f);
    After(r, 1000, 3 * kBudget);
    EXPECT_FLOAT_EQ(After(r, 1000, 0.3f * kBudget), 1.0f) << "never above the screen's own pixels";
}

TEST(SceneResolution, StallsAndNonsenseTimesDoNotDecide) {
    SceneResolution r;
    // Density 2 leaves room to drop to 0.7; at density 1 the scale could not fall and the checks
    // would prove nothing.
    r.SetDensity(2.0f);
    // A level load's stall among frames in time.
    for (int i = 0; i < 200; ++i) r.Observe(i == 100 ? 5.0f : 0.5f * kBudget, kBudget);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        for (int i = 0; i < 100; ++i) r.Observe(bad, kBudget);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
    // Any frame is over a budget of zero, yet the scale must hold.
    for (int i = 0; i < 100; ++i) r.Observe(3 * kBudget, 0.0f);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
    // A density of nothing is an ordinary screen.
    r.SetDensity(0.0f);
    EXPECT_FLOAT_EQ(r.floor(), 1.0f);
}

TEST(SceneResolution, AScreenLessDenseThanBeforeRaisesTheScaleToItsFloor) {
    SceneResolution r;
    r.SetDensity(3.0f);
    After(r, 1000, 3 * kBudget);
    EXPECT_FLOAT_EQ(r.scale(), 0.5f);
    // No frame is observed before the check, so SetDensity itself must lift the scale from 0.5 to
    // the new floor of 1.
    r.SetDensity(1.0f);  // the window moved to an ordinary monitor
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
}

}  // namespace
