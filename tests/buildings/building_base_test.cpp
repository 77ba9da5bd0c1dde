// The building base's production timer and the contact countdown across a level restart.
#include <gtest/gtest.h>

#include <vector>

#include "buildings/building.h"
#include "buildings/buildings_test_support.h"
#include "platform/time.h"

namespace outpost {
namespace {

using testing::BuildingRig;

// A building whose cycles only record when they completed.
class CycleBuilding : public Building {
  public:
    std::vector<double> completedAt;  // game time of each ProgressFunc

    void BuyZoneOpen() override {}
    void ProgressFunc() override { completedAt.push_back(engine::Time::timeAsDouble()); }
    void UpdateSlotsText() override {}
    void LevelRestart() override { Restart(); }
};

class BuildingBaseTest : public testing::BuildingSceneTest {
  protected:
    BuildingBaseTest() {
        building = MakeBuilding<CycleBuilding>("Works", engine::Vector3(-10.0f, 0.0f, 5.0f), 1, rig, false);
        world->StepFrames(1);
    }
    BuildingRig rig;
    CycleBuilding* building = nullptr;
};

TEST_F(BuildingBaseTest, ACycleFillsTheBarAndCompletesOnTheFrameItsTimeIsReached) {
    building->progressTime = 1.0f;
    building->isProgress = true;
    const double start = engine::Time::timeAsDouble();
    world->StepFrames(30);
    EXPECT_NEAR(rig.Fill(), 0.5f, 1e-4f);
    EXPECT_TRUE(building->completedAt.empty());

    ASSERT_GT(StepUntil([&] { return !building->completedAt.empty(); }, 120), 0);
    // progressTimer >= progressTime: the 60th frame of 1/60 s completes it, or the 61st when
    // the sum of the frames falls a hair short of 1 in floats.
    EXPECT_GE(building->completedAt[0] - start, 1.0 - 1e-6);
    EXPECT_LE(building->completedAt[0] - start, 1.0 + 1.0 / 60.0 + 1e-6);
    EXPECT_FLOAT_EQ(rig.Fill(), 0.0f);  // emptied before ProgressFunc
    EXPECT_FLOAT_EQ(building->progressTimer, 0.0f);

    // The next cycle starts again from 0 while isProgress stays set.
    ASSERT_GT(StepUntil([&] { return building->completedAt.size() == 2; }, 120), 0);
    EXPECT_NEAR(building->completedAt[1] - building->completedAt[0], 1.0, 1.0 / 60.0 + 1e-6);
}

TEST_F(BuildingBaseTest, ARestartStopsTheCycleButKeepsTheContactCountdown) {
    building->isProgress = true;
    world->StepFrames(60);
    ASSERT_GT(building->progressTimer, 0.0f);
    building->curTickRate = 0.07f;  // part-way to the next contact tick
    GlobalEventManager::LevelRestart();
    EXPECT_FALSE(building->isProgress);
    EXPECT_FLOAT_EQ(building->progressTimer, 0.0f);
    EXPECT_FLOAT_EQ(rig.Fill(), 0.0f);
    EXPECT_FLOAT_EQ(building->curTickRate, 0.07f);
    world->StepFrames(60);
    EXPECT_FLOAT_EQ(building->progressTimer, 0.0f);  // not running any more
    EXPECT_TRUE(building->completedAt.empty());
}

}  // namespace
}  // namespace outpost
