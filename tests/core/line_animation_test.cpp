// The scrolling line.
#include "core/line_animation.h"
#include "core_test_support.h"
#include "platform/time.h"

namespace outpost {
namespace {

using LineAnimationTest = testing::CoreTest;

// RotateLine sets the texture offset outright from game time instead of adding to it: x becomes
// time times scrollSpeed and y becomes 0, whatever was there before.
TEST_F(LineAnimationTest, OffsetIsGameTimeTimesSpeed) {
    auto* line = world->CreateGameObject("Line")->AddComponent<LineAnimation>();
    EXPECT_FLOAT_EQ(line->scrollSpeed, 1.0f);
    line->_material = std::make_shared<engine::Material>();
    line->_material->mainTextureOffset = {0.3f, 0.7f};
    world->StepFrames(150);  // 2.5 s
    line->RotateLine();
    EXPECT_NEAR(line->_material->mainTextureOffset.x, 2.5f, 1e-5f);
    EXPECT_FLOAT_EQ(line->_material->mainTextureOffset.y, 0.0f);

    line->scrollSpeed = -2.0f;
    // No frame passes in between, so the time is still 2.5 s and the offset is 2.5 × -2 = -5.
    line->RotateLine();
    EXPECT_NEAR(line->_material->mainTextureOffset.x, -5.0f, 1e-5f);
}

TEST_F(LineAnimationTest, StandsStillWhileTimeIsFrozen) {
    auto* line = world->CreateGameObject("Line")->AddComponent<LineAnimation>();
    line->_material = std::make_shared<engine::Material>();
    world->StepFrames(60);
    line->RotateLine();
    const float before = line->_material->mainTextureOffset.x;
    engine::Time::setTimeScale(0.0f);
    world->StepFrames(60);
    line->RotateLine();
    EXPECT_FLOAT_EQ(line->_material->mainTextureOffset.x, before);
    // The time scale is static state shared beyond this world, so it is put back to normal speed.
    engine::Time::setTimeScale(1.0f);
}

TEST_F(LineAnimationTest, WithoutAMaterialNothingHappens) {
    auto* line = world->CreateGameObject("Line")->AddComponent<LineAnimation>();
    // The material is left unset; returning without a crash is the whole check.
    line->RotateLine();
}

}  // namespace
}  // namespace outpost
