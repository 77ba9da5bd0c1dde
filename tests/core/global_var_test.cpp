// Shared values and the random/geometry helpers.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "core/camera_controller.h"
#include "core/global_var.h"
#include "core_test_support.h"
#include "platform/transform.h"
#include "player/player_controller.h"

namespace outpost {
namespace {

using testing::CoreTest;
using GlobalVarTest = CoreTest;

// Checks the shared constants, the random helpers and the horizontal look-at. The generator and
// the seed are static state, so each test relies on the fixture's reset and calls Init or sets a
// seed itself where it needs one. Exact results are checked where a seed or the geometry fixes
// them; elsewhere many draws are made, so that a missing value or a bias would show.
TEST_F(GlobalVarTest, StaticInitialValues) {
    EXPECT_FALSE(GlobalVar::BattleStart);
    EXPECT_EQ(GlobalVar::level, 0);
    EXPECT_FLOAT_EQ(GlobalVar::TokenOffset, 0.05f);
    EXPECT_FLOAT_EQ(GlobalVar::TokenFlyUnload, 0.15f);
    EXPECT_FLOAT_EQ(GlobalVar::WarZonePosZ, 25.0f);
    EXPECT_FLOAT_EQ(GlobalVar::TokenZonePosZ, 24.0f);
    EXPECT_FLOAT_EQ(GlobalVar::PlaneYPosition, 0.01f);
    EXPECT_EQ(GlobalVar::SlashString, " / ");
    EXPECT_FALSE(GlobalVar::random.has_value());
}

TEST_F(GlobalVarTest, IntValueIsTheEnumerationsNumber) {
    EXPECT_EQ(GlobalVar::IntValue(CameraName::Player), 0);
    EXPECT_EQ(GlobalVar::IntValue(CameraName::Flying), 1);
    EXPECT_EQ(GlobalVar::IntValue(AnimationType::Death), 6);
}

TEST_F(GlobalVarTest, RandomStaysInsideItsRangeAndReachesBothEnds) {
    GlobalVar::Init();
    EXPECT_EQ(GlobalVar::Random(5, 5), 5);
    // The upper bound is exclusive, so equal bounds leave nothing to draw; these and reversed
    // bounds give the lower one.
    EXPECT_EQ(GlobalVar::Random(5, 2), 5);
    std::set<int> seen;
    // About 55 draws for each of the 360 values, so missing one by chance is practically ruled
    // out.
    for (int i = 0; i < 20000; ++i) {
        const int a = GlobalVar::Random(0, 360);
        ASSERT_GE(a, 0);
        ASSERT_LT(a, 360);
        seen.insert(a);
    }
    EXPECT_EQ(seen.size(), 360u);  // every whole angle comes up, 359 included
    EXPECT_EQ(GlobalVar::Random(-3, -2), -3);
}

TEST_F(GlobalVarTest, ShuffleOfOneElementMakesNoDraw) {
    GlobalVar::Init();
    // Any draw would change the generator's state, so equal states before and after prove that
    // none was made.
    const std::uint64_t before = GlobalVar::random->state();
    std::vector<int> one{7};
    GlobalVar::Shuffle(one);
    GlobalVar::ShuffleArrays(one);
    std::vector<int> none;
    GlobalVar::ShuffleArrays(none);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(GlobalVar::random->state(), before);
}

TEST_F(GlobalVarTest, ShuffleYieldsEveryPermutationEvenly) {
    // A fixed seed makes the counts below the same on every run, so the limits cannot fail by
    // chance now and then.
    GlobalVar::SetSeedForRuns(1234);
    GlobalVar::Init();
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v{0, 1, 2};
        // Odd rounds use one function and even rounds the other, 3000 each, into the same counts.
        if (i % 2) GlobalVar::Shuffle(v);
        else GlobalVar::ShuffleArrays(v);
        ++counts[v];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [perm, n] : counts) {
        // Three elements have 6 orders, so 1000 of each are expected. The spread is about 29,
        // which puts the limits some five deviations away.
        EXPECT_GT(n, 850) << "biased shuffle";
        EXPECT_LT(n, 1150) << "biased shuffle";
    }
    for (int i = 0; i < 100; ++i) {
        std::vector<int> v{0, 1, 2, 3};
        GlobalVar::Shuffle(v);
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        // Sorting back to the start values shows that no element was lost or doubled.
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST_F(GlobalVarTest, ShuffleArraysBeforeInitCreatesTheGeneratorAndInitReplacesIt) {
    GlobalVar::SetSeedForRuns(99);
    std::array<int, 4> a{0, 1, 2, 3};
    GlobalVar::ShuffleArrays(a);
    ASSERT_TRUE(GlobalVar::random.has_value());
    std::array<int, 4> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, 4>{0, 1, 2, 3}));
    // Taken after the shuffle has drawn, so it differs from the state of a generator that has just
    // been seeded.
    const std::uint64_t used = GlobalVar::random->state();
    GlobalVar::Init();
    EXPECT_NE(GlobalVar::random->state(), used);
    EXPECT_EQ(GlobalVar::random->state(), engine::Pcg32(99).state());  // a fresh generator
}

TEST_F(GlobalVarTest, FixedSeedRepeatsTheDrawsAndClockSeedsDiffer) {
    GlobalVar::SetSeedForRuns(42);
    auto draws = [] {
        // Init restarts the generator, so with a fixed seed each call of draws begins the same
        // sequence again.
        GlobalVar::Init();
        std::vector<int> out;
        for (int i = 0; i < 16; ++i) out.push_back(GlobalVar::Random(0, 1000));
        return out;
    };
    const auto first = draws();
    EXPECT_EQ(draws(), first);
    GlobalVar::SetSeedForRuns(std::nullopt);
    // The two calls follow each other at once, so their seeds must differ even within a very short
    // time.
    EXPECT_NE(draws(), draws());
}

TEST_F(GlobalVarTest, RandomEnumValueGivesEveryValue) {
    GlobalVar::Init();
    std::set<AnimationType> seen;
    for (int i = 0; i < 500; ++i) seen.insert(GlobalVar::RandomEnumValue<AnimationType>());
    EXPECT_EQ(seen.size(), EnumValues<AnimationType>::values.size());
}

TEST_F(GlobalVarTest, RandomPointOnRadiusUsesAWholeNumberOfRadians) {
    GlobalVar::Init();
    const engine::Vector3 center(3.0f, 2.0f, -4.0f);
    for (int i = 0; i < 200; ++i) {
        const engine::Vector3 p = GlobalVar::RandomPointOnRadius(center, 2.5f);
        EXPECT_FLOAT_EQ(p.y, 2.0f);
        // The angle comes back between -pi and pi, whatever whole number was drawn: 90 radians is
        // 14 full turns and 2.035, so 2.035 is what is seen here.
        const float angle = std::atan2(p.z - center.z, p.x - center.x);
        EXPECT_NEAR(std::hypot(p.x - center.x, p.z - center.z), 2.5f, 1e-4f);
        // Some whole number 0..359 taken as radians lands at this angle.
        bool whole = false;
        // The remainder compares the angles modulo a full turn. The 360 accepted windows cover
        // only about a ninth of the circle, so 200 points at arbitrary angles would not all pass.
        for (int a = 0; a < 360 && !whole; ++a)
            whole = std::abs(std::remainder(angle - static_cast<float>(a), 6.2831853f)) < 1e-3f;
        EXPECT_TRUE(whole) << angle;
    }
}

TEST_F(GlobalVarTest, LookAtXZTurnsInTheHorizontalPlaneOnly) {
    engine::GameObject* o = world->CreateGameObject("looker");
    engine::Transform& t = o->transform();
    t.setPosition({1.0f, 0.0f, 1.0f});

    // The height is dropped from the direction: (10, 20, 0) becomes (10, 0, 0), so the node faces
    // along x and its up axis stays vertical.
    GlobalVar::LookAtXZ(&t, {11.0f, 20.0f, 1.0f});  // far above and to the right
    EXPECT_NEAR(t.forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.forward().y, 0.0f, 1e-5f);
    EXPECT_NEAR(t.up().y, 1.0f, 1e-5f);

    GlobalVar::LookAtXZ(&t, {1.0f, 0.0f, -5.0f});
    EXPECT_NEAR(t.forward().z, -1.0f, 1e-5f);

    // Straight above or on the spot: nothing to face, the identity rotation.
    GlobalVar::LookAtXZ(&t, {1.0f, 9.0f, 1.0f});
    // The call before left the node facing -z, so a forward z of 1 shows that the rotation was
    // really set and not just left alone.
    EXPECT_NEAR(t.forward().z, 1.0f, 1e-5f);
    GlobalVar::LookAtXZ(&t, t.position());
    EXPECT_NEAR(t.forward().z, 1.0f, 1e-5f);
    GlobalVar::LookAtXZ(nullptr, {0.0f, 0.0f, 0.0f});  // no node: nothing happens
}

}  // namespace
}  // namespace outpost
