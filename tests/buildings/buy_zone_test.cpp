/*
 * Tests how a buy zone takes its price token by token, opens what was bought and reveals further
 * zones. Some tests call TickPurcase directly, which pays one carried token per call; others put
 * the player in the barracks' volume and let contact ticks do the paying. The zone under test
 * costs 3 and has a second, hidden zone of price 4 in its reveal list. Init puts a zone back to
 * its full price and starting visibility, so it has to run again after a change of price.
 */
#include "buildings/buy_zone.h"

#include <gtest/gtest.h>

#include "buildings/barracks.h"
#include "buildings/buildings_test_support.h"

namespace outpost {
namespace {

using testing::BuildingRig;

class BuyZoneTest : public testing::BuildingSceneTest {
  protected:
    BuyZoneTest() {
        barracks = MakeBuilding<Barracks>("Barracks", engine::Vector3(10.0f, 0.0f, 5.0f), 3, rig);
        next = world->CreateGameObject("NextZone");
        nextZone = next->AddComponent<BuyZone>();
        nextZone->price = 4;
        nextZone->showWhenStart = false;
        rig.zone->openNextBuyZone.emplace_back(next);
        world->StepFrames(1);
        nextZone->Init();  // a zone without a building of its own in this scene
    }

    BuildingRig rig;
    Barracks* barracks = nullptr;
    engine::GameObject* next = nullptr;
    BuyZone* nextZone = nullptr;
};

// TickPurcase returns true only for the payment that brings the price to 0, so three tokens give
// false, false, true as the text goes 2, 1, 0. Pad, bought model and next zone switch together on
// that last call.
TEST_F(BuyZoneTest, ThreeTokensPayAPriceOfThreeAndTheLastOneOpensTheBuilding) {
    GiveTokens(3);
    EXPECT_FALSE(rig.zone->TickPurcase());
    EXPECT_EQ(rig.priceText->text, "2");
    EXPECT_FALSE(rig.zone->TickPurcase());
    EXPECT_EQ(rig.priceText->text, "1");
    EXPECT_TRUE(rig.pad->activeSelf());
    EXPECT_FALSE(rig.bought->activeSelf());
    EXPECT_FALSE(next->activeSelf());
    EXPECT_TRUE(rig.zone->TickPurcase());
    EXPECT_EQ(rig.priceText->text, "0");
    EXPECT_FALSE(rig.pad->activeSelf());
    EXPECT_TRUE(rig.bought->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    world->StepFrames(2);  // the move is a physics move
    const engine::Vector3 expected = rig.zone->transform().position() + engine::Vector3(2.0f, 0.0f, 0.0f);
    EXPECT_NEAR(glm::distance(player.controller->transform().position(), expected), 0.0f, 1e-4f);
    // A paid zone takes nothing more.
    GiveTokens(1);
    EXPECT_FALSE(rig.zone->TickPurcase());
    EXPECT_EQ(Carried(), 1);
}

TEST_F(BuyZoneTest, PaidTokensFlyToOneStepAboveThePayPointAndHide) {
    GiveTokens(1);
    // Taken before paying, because the token leaves the player's stack and could not be found
    // there afterwards.
    engine::Transform* token = player.stacking->transforms[0].get();
    ASSERT_NE(token, nullptr);
    rig.zone->TickPurcase();
    StepSeconds(0.5f);
    EXPECT_EQ(token->parent(), rig.zone->tokenBuyPoint.get());
    EXPECT_FALSE(token->gameObject().activeSelf());
}

TEST_F(BuyZoneTest, ATickWithoutTokensLeavesThePriceAlone) {
    EXPECT_FALSE(rig.zone->TickPurcase());
    EXPECT_EQ(rig.zone->curPrice, 3);
    EXPECT_EQ(rig.priceText->text, "3");
}

TEST_F(BuyZoneTest, StandingInTheBuildingPaysTheZoneThenOpensTheBuilding) {
    GiveTokens(3);
    Enter(rig);
    ASSERT_GT(StepUntil([&] { return barracks->isOpen; }), 0);
    EXPECT_EQ(Carried(), 0);
    // Exactly the price was given, so an empty stock shows that payment tokens do not also land in
    // slots.
    EXPECT_EQ(barracks->curTokens, 0);
}

TEST_F(BuyZoneTest, ALevelRestartHidesRevealedZonesAgainAndAsksTheFullPrice) {
    GiveTokens(3);
    for (int i = 0; i < 3; ++i) rig.zone->TickPurcase();
    ASSERT_TRUE(next->activeSelf());
    GlobalEventManager::LevelRestart();  // the barracks restarts its own zone
    nextZone->Init();
    EXPECT_FALSE(next->activeSelf());
    EXPECT_EQ(rig.zone->curPrice, 3);
    EXPECT_EQ(rig.priceText->text, "3");
    EXPECT_TRUE(rig.zone->gameObject().activeSelf());
    EXPECT_TRUE(rig.pad->activeSelf());
    EXPECT_FALSE(rig.bought->activeSelf());
}

// Opening hangs on a payment that brings the price down to 0. A zone that starts at 0 has nothing
// to collect, so no payment happens and both tokens stay with the player.
TEST_F(BuyZoneTest, AZoneOfPriceZeroNeverOpens) {
    rig.zone->price = 0;
    // The fixture's first frame already applied price 3, so the new price needs another Init to
    // take effect.
    rig.zone->Init();
    EXPECT_EQ(rig.priceText->text, "0");
    EXPECT_TRUE(rig.pad->activeSelf());
    GiveTokens(2);
    Enter(rig);
    StepSeconds(1.0f);
    EXPECT_FALSE(barracks->isOpen);
    EXPECT_EQ(Carried(), 2);
}

}  // namespace
}  // namespace outpost
