/*
 * Checks how a barracks turns tokens into soldiers, from the closed building to a level restart.
 * Once it is bought, tokens gather in five slots, and work begins when the last slot fills, not
 * with the first token. Eight seconds later the slots are emptied and a soldier of the configured
 * class appears at the spawn point. He is counted against an allowance that his fall does not give
 * back. When the allowance is used up the slot label reads MAX and no more tokens are taken, until
 * a level restart resets the count.
 */
#include "buildings/barracks.h"

#include <gtest/gtest.h>

#include "buildings/buildings_test_support.h"

namespace outpost {
namespace {

using testing::BuildingRig;

class BarracksTest : public testing::BuildingSceneTest {
  protected:
    static constexpr std::int32_t kPrice = 2;

    // Label, spawn point and animation are attached before the one frame at the end, so the texts
    // are already filled in when a test begins.
    BarracksTest() {
        barracks = MakeBuilding<Barracks>("Barracks", engine::Vector3(10.0f, 0.0f, 5.0f), kPrice, rig);
        barracks->soldierCountText =
            world->CreateGameObject("SoldierCount", &rig.root->transform())->AddComponent<engine::Text>();
        spawnPoint = &world->CreateGameObject("SpawnPoint", &rig.root->transform())->transform();
        // Set apart from the building's own position, so a soldier placed at the building would
        // fail the position check.
        spawnPoint->setLocalPosition(engine::Vector3(0.0f, 0.0f, 4.0f));
        barracks->spawnPoint = spawnPoint;
        barracks->breathAnim = testing::LoopAnimation(*rig.root, "BarracksBreath");
        barracks->spawnClass = SoldierClass::Grenadier;
        world->StepFrames(1);
    }

    // Pays the price standing in the volume and stays there.
    void BuyWith(int tokens) {
        GiveTokens(kPrice + tokens);
        Enter(rig);
        // The player stays in the volume afterwards, so the extra tokens keep going in while the
        // test steps on.
        ASSERT_GT(StepUntil([&] { return barracks->isOpen; }), 0);
    }

    std::string Soldiers() const { return barracks->soldierCountText->text; }
    int ShownSlots() const {
        int n = 0;
        // Counts the token models that are visible in the slots and skips empty entries.
        for (const auto& t : barracks->tokens)
            if (t && t->activeSelf()) ++n;
        return n;
    }

    BuildingRig rig;
    Barracks* barracks = nullptr;
    engine::Transform* spawnPoint = nullptr;
};

// Nothing is paid here: these are the values after the fixture's single frame. The five slot
// tokens exist from the start and are merely hidden.
TEST_F(BarracksTest, StartShowsTheFullPriceAndEmptyLabels) {
    EXPECT_EQ(rig.priceText->text, "2");
    EXPECT_TRUE(rig.pad->activeSelf());
    EXPECT_FALSE(rig.bought->activeSelf());
    EXPECT_EQ(rig.Slots(), "0 / 5");
    EXPECT_EQ(Soldiers(), "0 / 5");
    EXPECT_EQ(barracks->tokens.size(), 5u);
    EXPECT_EQ(ShownSlots(), 0);
}

TEST_F(BarracksTest, TheFifthTokenStartsTheCycleAndEightSecondsLaterOneSoldierComesOut) {
    BuyWith(5);
    EXPECT_EQ(rig.priceText->text, "0");
    EXPECT_FALSE(rig.pad->activeSelf());
    EXPECT_TRUE(rig.bought->activeSelf());

    ASSERT_GT(StepUntil([&] { return barracks->curTokens == 4; }), 0);
    // Tokens paid while the slots are not full only wait.
    EXPECT_FALSE(barracks->isProgress);
    EXPECT_FALSE(barracks->breathAnim->isPlaying());
    ASSERT_GT(StepUntil([&] { return barracks->curTokens == 5; }), 0);
    EXPECT_TRUE(barracks->isProgress);
    EXPECT_TRUE(barracks->breathAnim->isPlaying());
    // Seven tokens were given: two went on the price and five into the slots.
    EXPECT_EQ(Carried(), 0);
    Leave();
    world->StepFrames(10);  // the last flight's label change, half-way through it
    EXPECT_EQ(rig.Slots(), "5 / 5");
    EXPECT_EQ(ShownSlots(), 5);

    // With the ten frames above, about 7.87 of the 8 seconds have passed: the bar is nearly full,
    // but nobody is out yet. The next 30 frames must bring the soldier.
    StepSeconds(7.7f);
    EXPECT_TRUE(InPlay().empty());
    EXPECT_GT(rig.Fill(), 0.9f);
    ASSERT_GT(StepUntil([&] { return !InPlay().empty(); }, 30), 0);

    const std::vector<AlliedSoldier*> out = InPlay();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->soldierClass, SoldierClass::Grenadier);
    EXPECT_FLOAT_EQ(out[0]->transform().position().x, spawnPoint->position().x);
    EXPECT_FLOAT_EQ(out[0]->transform().position().z, spawnPoint->position().z);
    EXPECT_EQ(barracks->curSoldiers, 1);
    EXPECT_EQ(barracks->curTokens, 0);
    EXPECT_EQ(ShownSlots(), 0);
    EXPECT_EQ(Soldiers(), "1 / 5");
    EXPECT_EQ(rig.Slots(), "0 / 5");
    EXPECT_FALSE(barracks->isProgress);
    EXPECT_FALSE(barracks->breathAnim->isPlaying());
    EXPECT_FLOAT_EQ(rig.Fill(), 0.0f);
}

TEST_F(BarracksTest, AfterTheFifthSoldierTheSlotLabelReadsMaxAndNoTokenIsTaken) {
    constexpr int kExtra = 3;
    // Five soldiers at five tokens each use 25, and the price of 2 is added by the helper. Of the
    // 30 tokens given, three should be left over.
    BuyWith(25 + kExtra);
    for (int soldier = 1; soldier <= 5; ++soldier) {
        // A cycle is 480 frames. The rest of the 700 leaves time for the next five tokens to be
        // paid in.
        ASSERT_GT(StepUntil([&] { return barracks->curSoldiers == soldier; }, 700), 0) << "soldier " << soldier;
        EXPECT_EQ(Soldiers(), std::to_string(soldier) + " / 5");
    }
    EXPECT_EQ(rig.Slots(), "MAX");
    EXPECT_EQ(InPlay().size(), 5u);

    // Still standing in the volume: the remaining tokens stay on the player.
    StepSeconds(3.0f);
    EXPECT_EQ(Carried(), kExtra);
    EXPECT_EQ(barracks->curTokens, 0);
    EXPECT_EQ(ShownSlots(), 0);
    EXPECT_FALSE(barracks->isProgress);
    EXPECT_EQ(rig.Slots(), "MAX");
}

TEST_F(BarracksTest, SoldiersWhoFallDoNotGiveTheAllowanceBack) {
    // An allowance of one brings the limit about after a single soldier. Of the seven tokens
    // beyond the price, five make him and two must stay with the player.
    barracks->maxSoldiers = 1;
    BuyWith(5 + 2);
    ASSERT_GT(StepUntil([&] { return barracks->curSoldiers == 1; }, 700), 0);
    ASSERT_EQ(InPlay().size(), 1u);
    InPlay()[0]->gameObject().SetActive(false);  // carried off the field and gone from play
    StepSeconds(2.0f);
    EXPECT_EQ(rig.Slots(), "MAX");
    EXPECT_EQ(Carried(), 2);
}

TEST_F(BarracksTest, WithTheWholeSetInPlayTheSoldierIsStillCountedAndTheSlotsEmptied) {
    // With every soldier of the set active, none is free to be sent out. The cycle still ends as
    // usual: the five tokens are spent and the count goes from 0 to 1.
    for (const auto& s : units->alliedSoldiers) s->gameObject().SetActive(true);
    BuyWith(5);
    ASSERT_GT(StepUntil([&] { return barracks->curSoldiers == 1; }, 700), 0);
    EXPECT_EQ(barracks->curTokens, 0);
    EXPECT_EQ(rig.Slots(), "0 / 5");
    EXPECT_EQ(Soldiers(), "1 / 5");
}

TEST_F(BarracksTest, ALevelRestartClosesItAndGivesTheAllowanceBack) {
    barracks->maxSoldiers = 1;
    BuyWith(5 + 3);
    ASSERT_GT(StepUntil([&] { return barracks->curSoldiers == 1; }, 700), 0);
    ASSERT_EQ(rig.Slots(), "MAX");
    Leave();
    GlobalEventManager::LevelRestart();
    EXPECT_FALSE(barracks->isOpen);
    EXPECT_EQ(barracks->curSoldiers, 0);
    // The restart clears the count but keeps the lowered maximum, so the label reads 0 of 1 and
    // not 0 of 5. It is checked without stepping a frame, so the labels must be rewritten during
    // the event.
    EXPECT_EQ(Soldiers(), "0 / 1");
    EXPECT_EQ(rig.Slots(), "0 / 5");
    EXPECT_EQ(rig.priceText->text, "2");
    EXPECT_TRUE(rig.pad->activeSelf());
    EXPECT_FALSE(rig.bought->activeSelf());
}

TEST_F(BarracksTest, ALevelRestartMidCycleStopsTheWorkAndSendsNobody) {
    BuyWith(5);
    ASSERT_GT(StepUntil([&] { return barracks->isProgress; }), 0);
    Leave();
    // Half-way through the eight-second cycle. The six seconds stepped after the restart bring the
    // total to ten, so a cycle that was still running would have produced its soldier.
    StepSeconds(4.0f);
    GlobalEventManager::LevelRestart();
    EXPECT_FALSE(barracks->isProgress);
    EXPECT_FALSE(barracks->breathAnim->isPlaying());
    EXPECT_EQ(ShownSlots(), 0);
    EXPECT_FLOAT_EQ(rig.Fill(), 0.0f);
    StepSeconds(6.0f);
    EXPECT_TRUE(InPlay().empty());
}

}  // namespace
}  // namespace outpost
