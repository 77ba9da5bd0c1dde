// The balance bar: shares, glides and the shield marker.
#include <gtest/gtest.h>

#include <cmath>

#include "hud/win_bar.h"
#include "platform/world.h"

using namespace engine;
using outpost::WinBar;

namespace {
// Checks how two counts become a fill of allied / (allied + enemy) and a shield position on a bar
// 400 wide. Setting both counts moves the fill at once, while adding or removing one fighter sets
// a new target that the fill glides to as the world steps. A full glide takes 121 frames, so tests
// that need its end step 130 or more. The references are wired before the build ends and the first
// step runs.
struct WinBarTest : ::testing::Test {
    World world;
    WinBar* bar = nullptr;
    Image* fill = nullptr;
    RectTransform* shield = nullptr;
    WinBarTest() {
        world.BeginBuild();
        auto* canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto* back = world.CreateGameObject("Back", &canvas->transform());
        auto* backRect = back->AddComponent<RectTransform>();
        backRect->sizeDelta = {400.0f, 30.0f};
        auto* front = world.CreateGameObject("Front", &back->transform());
        fill = front->AddComponent<Image>();
        auto* sh = world.CreateGameObject("Shield", &back->transform());
        shield = sh->AddComponent<RectTransform>();
        bar = canvas->AddComponent<WinBar>();
        bar->backround = backRect;
        bar->frontImage = fill;
        bar->playerShield = shield;
        world.EndBuild();
        world.StepFrames(1);  // Start reads the width
    }
};
}  // namespace

TEST_F(WinBarTest, StartsRestingWithTheBackgroundWidth) {
    EXPECT_FLOAT_EQ(bar->width, 400.0f);
    EXPECT_TRUE(bar->lerpComplete);
}

TEST_F(WinBarTest, SetFillAmountShowsTheShareAtOnce) {
    bar->SetFillAmount(0, 8);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    for (int i = 0; i < 4; ++i) bar->MinusEnemy();
    world.StepFrames(150);
    EXPECT_EQ(fill->fillAmount(), 0.0f) << "no allies: empty whatever the enemies";
    bar->SetFillAmount(1, 3);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    // 1 ally among 4 fighters is 0.25, and 0.25 x 400 puts the shield at 100 without a step.
    EXPECT_FLOAT_EQ(shield->anchoredPosition.x, 100.0f);
}

TEST_F(WinBarTest, GlideEndsOnItsTargetInTheFirstFrameAfterTwoSeconds) {
    bar->SetFillAmount(1, 3);
    bar->MinusEnemy();  // 1 / 3
    int frames = 0;
    // The cap of 300 keeps a glide that never completes from hanging the test.
    while (!bar->lerpComplete && frames < 300) {
        world.StepFrames(1);
        ++frames;
        EXPECT_FLOAT_EQ(shield->anchoredPosition.x, fill->fillAmount() * 400.0f) << "shield follows each frame";
    }
    // 120 frames are the two seconds themselves; the glide ends in the frame after them.
    EXPECT_EQ(frames, 121);
    // Compared exactly: the last frame must land on the target itself, not just near it.
    EXPECT_EQ(fill->fillAmount(), bar->endFillamount);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f / 3.0f);
}

TEST_F(WinBarTest, ASecondChangeGlidesOnFromWhereTheFirstBroughtTheFill) {
    bar->SetFillAmount(0, 2);
    bar->PlusAllied();  // toward 1/3
    world.StepFrames(60);
    float midway = fill->fillAmount();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f / 3.0f);
    bar->PlusAllied();  // toward 2/4
    world.StepFrames(1);
    // A glide restarted from 0 would fall below the midway fill in this first frame.
    EXPECT_GE(fill->fillAmount(), midway);
    world.StepFrames(130);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
}

TEST_F(WinBarTest, CountsStayAtZeroAndAnEmptyFieldShowsTheAlliedSideFull) {
    bar->SetFillAmount(0, 1);
    bar->MinusAllied();
    EXPECT_EQ(bar->alliedCount, 0);
    EXPECT_FALSE(bar->lerpComplete) << "still restarts the glide";
    bar->MinusEnemy();
    // No enemy is left for this second call, and the count must not reach -1.
    bar->MinusEnemy();
    EXPECT_EQ(bar->enemyCount, 0);
    // 0 against 0: the last enemy fell with every ally down. A win, not a loss: all blue.
    world.StepFrames(130);
    EXPECT_EQ(fill->fillAmount(), 1.0f);
    // 0 / 0 in floating point is NaN, so an empty field needs a share of its own, here 1.
    EXPECT_FALSE(std::isnan(bar->endFillamount));
    bar->SetFillAmount(0, 0);
    EXPECT_EQ(fill->fillAmount(), 1.0f);
    bar->SetFillAmount(0, 3);
    EXPECT_EQ(fill->fillAmount(), 0.0f) << "a level's start still shows the empty bar";
}
