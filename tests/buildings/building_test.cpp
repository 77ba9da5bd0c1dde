/*
 * Puts the base building's slot stack, contact ticks and restart to the test with a subclass that
 * adds little more than counters. While the player stands in the volume of an open building,
 * contact ticks call BuyZoneOpen, and FlyToken moves one carried token to the next slot. The tests
 * compare curTokens, the slot objects and the label, because a token counts as soon as it leaves
 * the player and the label follows later in its flight. The fixture's first frame has to run
 * before a test touches the slots.
 */
#include "buildings/building.h"

#include <gtest/gtest.h>

#include <vector>

#include "buildings/buildings_test_support.h"

namespace outpost {
namespace {

using testing::BuildingRig;

// The plainest open building: each tick takes a token into the next slot; it counts its label
// rewrites and remembers when it ticked.
class TokenBuilding : public Building {
  public:
    int labelWrites = 0;
    int steps = 0;           // physics steps run
    std::vector<int> ticks;  // the physics step of each BuyZoneOpen

    void FixedUpdate() override { ++steps; }
    void BuyZoneOpen() override {
        // Recorded before FlyToken, so a tick counts even when the player has no token left to
        // give.
        ticks.push_back(steps);
        FlyToken();
    }
    void ProgressFunc() override {}
    void UpdateSlotsText() override {
        ++labelWrites;
        if (maxSlotsText) maxSlotsText->text = std::to_string(curTokens);
    }
    void LevelRestart() override { Restart(); }
};

class BuildingTest : public testing::BuildingSceneTest {
  protected:
    BuildingTest() {
        building = MakeBuilding<TokenBuilding>("Depot", engine::Vector3(10.0f, 0.0f, 5.0f), 2, rig);
        // Start creates the slot tokens, so building->tokens can be indexed only after this frame.
        world->StepFrames(1);
    }
    // Opens the building without paying its zone, so the tokens a test gives go to the slots and
    // none to the price of 2.
    void Open() { building->PurchasedBuild(); }
    // Counts the visible slot objects rather than reading curTokens, so a test notices when the
    // two disagree.
    int ShownSlots() const {
        int n = 0;
        for (const auto& t : building->tokens) n += t->activeSelf() ? 1 : 0;
        return n;
    }

    BuildingRig rig;
    TokenBuilding* building = nullptr;
};

TEST_F(BuildingTest, StartLaysOutHiddenSlotTokensOneTokenOffsetApart) {
    ASSERT_EQ(building->tokens.size(), 5u);
    for (std::size_t i = 0; i < building->tokens.size(); ++i) {
        engine::GameObject* t = building->tokens[i].get();
        EXPECT_FALSE(t->activeSelf());
        EXPECT_EQ(t->transform().parent(), rig.tokenPoint);
        const engine::Vector3 expected =
            rig.tokenPoint->position() + engine::Vector3(0.0f, GlobalVar::TokenOffset * static_cast<float>(i), 0.0f);
        EXPECT_NEAR(glm::distance(t->transform().position(), expected), 0.0f, 1e-5f) << "slot " << i;
    }
    EXPECT_EQ(building->labelWrites, 1);
    EXPECT_EQ(rig.priceText->text, "2");
    EXPECT_FLOAT_EQ(rig.Fill(), 0.0f);
}

TEST_F(BuildingTest, EightTokensFillTheFiveSlotsOnePerTickAndThreeStayOnThePlayer) {
    GiveTokens(8);
    Open();
    Enter(rig);
    ASSERT_GT(StepUntil([&] { return building->curTokens == 5; }), 0);
    // At one tick per 0.16 s, 2 s brings about twelve more ticks to a full building, and none of
    // them may take a sixth token.
    StepSeconds(2.0f);
    EXPECT_EQ(building->curTokens, 5);
    EXPECT_EQ(ShownSlots(), 5);
    EXPECT_EQ(Carried(), 3);
    EXPECT_EQ(rig.Slots(), "5");
}

// Three tokens are enough for five ticks because ticks go on without tokens. The fifth falls on
// step 1 + 4 * 8 = 33, or 0.66 s, well inside the second that is run.
TEST_F(BuildingTest, TicksComeEveryEightPhysicsStepsAndTheFirstComesAtOnce) {
    GiveTokens(3);
    Open();
    const int entered = building->steps;
    Enter(rig);
    StepSeconds(1.0f);
    ASSERT_GE(building->ticks.size(), 5u);
    // The first physics step with the player inside ticks; then every 8 steps of 0.02 s, 0.16 s.
    EXPECT_EQ(building->ticks[0], entered + 1);
    for (std::size_t i = 1; i < building->ticks.size(); ++i)
        EXPECT_EQ(building->ticks[i] - building->ticks[i - 1], 8) << "tick " << i;
}

TEST_F(BuildingTest, TheCountdownKeepsItsRemainderWhileNobodyStandsInside) {
    GiveTokens(2);
    Open();
    Enter(rig);
    ASSERT_GT(StepUntil([&] { return building->ticks.size() == 1; }), 0);
    world->StepFrames(2);  // part of the countdown run
    const float left = building->curTickRate;
    // The remainder has to lie strictly between zero and a full interval; otherwise the later
    // comparison could not tell a frozen countdown from a finished or a freshly started one.
    ASSERT_GT(left, 0.0f);
    ASSERT_LT(left, GlobalVar::TokenFlyUnload);
    Leave();
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(building->curTickRate, left);
    EXPECT_EQ(building->ticks.size(), 1u);
}

TEST_F(BuildingTest, TheLabelChangesHalfWayThroughTheFlightWhileTheSlotCountsAtOnce) {
    GiveTokens(1);
    Open();
    Enter(rig);
    ASSERT_GT(StepUntil([&] { return building->curTokens == 1; }), 0);
    Leave();
    EXPECT_TRUE(building->tokens[0]->activeSelf());
    EXPECT_EQ(rig.Slots(), "0");
    StepSeconds(0.1f);
    EXPECT_EQ(rig.Slots(), "1");
}

// Counts label writes instead of comparing text, since writing "0" over "0" would not show in the
// text.
TEST_F(BuildingTest, EmptyingAnEmptyBuildingLeavesTheLabelAlone) {
    const int writes = building->labelWrites;
    building->MinusToken();
    building->MinusAllTokens();
    EXPECT_EQ(building->labelWrites, writes);
    EXPECT_FALSE(building->CheckTokens());
}

TEST_F(BuildingTest, MinusTokenHidesTheTopSlot) {
    GiveTokens(3);
    Open();
    Enter(rig);
    ASSERT_GT(StepUntil([&] { return building->curTokens == 3; }), 0);
    Leave();
    building->MinusToken();
    EXPECT_EQ(building->curTokens, 2);
    EXPECT_TRUE(building->tokens[1]->activeSelf());
    // Slots empty from the top: going from 3 to 2 hides index 2, the new curTokens, and leaves
    // index 1 showing.
    EXPECT_FALSE(building->tokens[2]->activeSelf());
    EXPECT_EQ(rig.Slots(), "2");
    EXPECT_TRUE(building->CheckTokens());
}

TEST_F(BuildingTest, ARestartClosesItAtFullPriceWithNoTokensAndAnEmptyBar) {
    // Open is not called here: 2 tokens pay the price and 3 fill slots, so the restart has both a
    // purchase and a stock to undo.
    GiveTokens(2 + 3);
    Enter(rig);
    ASSERT_GT(StepUntil([&] { return building->curTokens == 3; }), 0);
    Leave();
    building->isProgress = true;
    world->StepFrames(60);
    // The bar must have moved first, or the zero checked after the restart would prove nothing.
    ASSERT_GT(rig.Fill(), 0.0f);
    GlobalEventManager::LevelRestart();
    EXPECT_FALSE(building->isOpen);
    EXPECT_FALSE(building->isProgress);
    EXPECT_EQ(building->curTokens, 0);
    EXPECT_EQ(ShownSlots(), 0);
    EXPECT_FLOAT_EQ(building->progressTimer, 0.0f);
    EXPECT_FLOAT_EQ(rig.Fill(), 0.0f);
    EXPECT_EQ(rig.priceText->text, "2");
    EXPECT_TRUE(rig.pad->activeSelf());
    EXPECT_FALSE(rig.bought->activeSelf());
}

TEST_F(BuildingTest, ASlotTokenNeverReactsToThePlayerEvenAfterBeingHiddenAndShown) {
    GiveTokens(1);
    Open();
    Enter(rig);
    ASSERT_GT(StepUntil([&] { return building->curTokens == 1; }), 0);
    building->MinusToken();
    building->tokens[0]->SetActive(true);  // shown again
    engine::GameObject* slot = building->tokens[0].get();
    // One unit below the slot is still inside the building's volume, but the player's only token
    // is already spent, so a carried count above 0 could only come from picking up the slot token.
    player.controller->transform().setPosition(slot->transform().position() - engine::Vector3(0.0f, 1.0f, 0.0f));
    StepSeconds(1.0f);
    EXPECT_EQ(Carried(), 0);
    EXPECT_FALSE(slot->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_EQ(slot->transform().parent(), rig.tokenPoint);
}

}  // namespace
}  // namespace outpost
