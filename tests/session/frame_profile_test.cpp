// Frame lengths of profiled headless runs: what each profile hands out, that the same seed gives
// the same frames, and that a run played at those lengths is as repeatable as the lab's.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "session/frame_profile.h"
#include "session/game_session.h"
#include "support/test_data_dir.h"
#include "scene/game_registry.h"

namespace outpost::session {
namespace {

TEST(FrameClock, EachProfileHandsOutItsFrames) {
    struct Case {
        const char* what;
        FrameProfile profile;
        float lo, hi;  // [seconds] every frame but a hitch lies within
    };
    const Case cases[] = {
        {"the lab", {}, 1.0f / 60.0f, 1.0f / 60.0f},
        {"a 30 Hz screen", {30.0, 0.0, 0.0}, 1.0f / 30.0f, 1.0f / 30.0f},
        {"120 Hz wobbling by half", {120.0, 0.5, 0.0}, 0.5f / 120.0f, 1.5f / 120.0f},
        {"the widest wobble", {60.0, 0.9, 0.0}, 0.1f / 60.0f, 1.9f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameClock clock(c.profile, 7);
        double sum = 0.0;
        float shortest = 1.0f, longest = 0.0f;
        for (int i = 0; i < 6000; ++i) {
            const float f = clock.Next(false);
            sum += f;
            shortest = std::min(shortest, f);
            longest = std::max(longest, f);
        }
        EXPECT_GE(shortest, c.lo - 1e-6f);
        EXPECT_LE(longest, c.hi + 1e-6f);
        // Jitter wobbles around the rate without drifting from it.
        EXPECT_NEAR(sum / 6000.0, 1.0 / c.profile.fps, 0.03 / c.profile.fps);
        if (c.profile.jitter > 0.0) {
            EXPECT_GT(longest - shortest, 0.8f * (c.hi - c.lo)) << "the wobble spans its range";
        }
    }
}

TEST(FrameClock, AHitchLastsOneFrameAtTheStartAndAfterEveryLevelBuild) {
    FrameClock clock({60.0, 0.0, 0.3}, 1);
    EXPECT_FLOAT_EQ(clock.Next(false), 0.3f) << "the first frame";
    EXPECT_FLOAT_EQ(clock.Next(false), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(clock.Next(false), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(clock.Next(true), 0.3f) << "after a level build";
    EXPECT_FLOAT_EQ(clock.Next(false), 1.0f / 60.0f);
}

TEST(FrameClock, TheSameSeedGivesTheSameFramesAndAnotherSeedOthers) {
    const FrameProfile wobbly{45.0, 0.5, 0.0};
    FrameClock a(wobbly, 3), b(wobbly, 3), c(wobbly, 4);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const float fa = a.Next(false);
        EXPECT_EQ(fa, b.Next(false));
        differs = differs || fa != c.Next(false);
    }
    EXPECT_TRUE(differs);
}

TEST(FrameProfile, OutOfRangeValuesAreNamed) {
    struct Case {
        FrameProfile profile;
        const char* named;  // empty: accepted
    };
    const Case cases[] = {
        {{60.0, 0.0, 0.0}, ""},          {{1.0, 0.9, 1.0 / 3.0}, ""},   {{0.5, 0.0, 0.0}, "--fps"},
        {{2000.0, 0.0, 0.0}, "--fps"},   {{NAN, 0.0, 0.0}, "--fps"},    {{60.0, 0.95, 0.0}, "--jitter"},
        {{60.0, -0.1, 0.0}, "--jitter"}, {{60.0, 0.0, 0.5}, "--hitch"}, {{60.0, 0.0, -1.0}, "--hitch"},
    };
    for (const Case& c : cases) {
        const std::string fault = c.profile.Check();
        if (std::string(c.named).empty()) {
            EXPECT_TRUE(fault.empty()) << fault;
        } else {
            EXPECT_NE(fault.find(c.named), std::string::npos) << fault;
        }
    }
}

// A session stepped at a profile's frames: real seconds, not frames, set how long it runs, and
// the same seed and profile play the same game.
TEST(ProfiledSession, PlaysTheAskedSecondsAndRepeatsItself) {
    auto run = [](const FrameProfile& profile) {
        const outpost::testing::TestDataDir dir("outpost-profiled-session");
        SessionOptions o;
        o.seed = 5;
        o.dataDir = dir.path().string();
        std::vector<content::ContentError> errors;
        auto s = GameSession::Create(o, scene::GameRows(), errors);
        EXPECT_TRUE(s);
        if (!s) return RunSummary{};
        s->SetFrameProfile(profile);
        s->SetAutoPlay();
        s->StepSeconds(20.0);
        return s->Summary();
    };
    const RunSummary a = run({120.0, 0.5, 0.3}), b = run({120.0, 0.5, 0.3}), c = run({30.0, 0.0, 0.0});
    EXPECT_EQ(a.ToLine(), b.ToLine());
    EXPECT_NEAR(a.seconds, 20.0, 1.5 / 120.0 + 1e-3);
    EXPECT_GT(a.frames, 2000u);
    EXPECT_EQ(c.frames, 600u);
    EXPECT_NE(a.hash, c.hash);
}

}  // namespace
}  // namespace outpost::session
