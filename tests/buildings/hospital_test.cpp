/*
 * Tests the hospital from the player's load of wounded soldiers to healed ones sent back into
 * play. Once the building is bought, each contact tick moves one body into sicksSoldiers while
 * there is room for it, up to five. The first arrival starts the progress cycle, and each
 * completed cycle takes one class off the list and brings a soldier of the allied set into play at
 * a spawn position. The arrow follows what the player carries, not what the hospital holds.
 */
#include "buildings/hospital.h"

#include <gtest/gtest.h>

#include "buildings/buildings_test_support.h"

namespace outpost {
namespace {

using testing::BuildingRig;

class HospitalTest : public testing::BuildingSceneTest {
  protected:
    static constexpr std::int32_t kPrice = 1;

    HospitalTest() {
        // The last argument turns the token stock off, so the single token of the price is all
        // this building takes from the player.
        hospital = MakeBuilding<Hospital>("Hospital", engine::Vector3(0.0f, 0.0f, 8.0f), kPrice, rig, false);
        engine::Transform& root = rig.root->transform();
        unloadPoint = &world->CreateGameObject("UnloadPoint", &root)->transform();
        unloadPoint->setLocalPosition(engine::Vector3(-1.0f, 0.0f, 0.0f));
        hospital->unloadPoint = unloadPoint;
        for (float x : {-2.0f, 2.0f}) {
            engine::Transform* at = &world->CreateGameObject("SpawnPosition", &root)->transform();
            at->setLocalPosition(engine::Vector3(x, 0.0f, -3.0f));
            hospital->spawnPositions.emplace_back(at);
        }
        hospital->breathAnim = testing::LoopAnimation(*rig.root, "HospitalBreath");
        hospital->healField = testing::LoopEffect(*world->CreateGameObject("HealField", &root));
        icon = world->CreateGameObject("HospitalIcon", &root)->AddComponent<HelpIcon>();
        hospital->helpIcon = icon;
        world->StepFrames(1);
    }

    // The player picks up wounded soldiers of these classes, in this order.
    void Carry(std::initializer_list<SoldierClass> classes) {
        // Wounded makes these soldiers outside the units manager's set, so InPlay counts only
        // those the hospital sends out.
        for (SoldierClass c : classes) player.controller->LoadBody(Wounded(c, engine::Vector3(4.0f, 0.0f, 30.0f)));
        world->StepFrames(30);  // onto the player's back
    }

    // An ASSERT in a helper leaves only the helper, so after a failed purchase the calling test
    // still runs on and reports further failures.
    void Buy() {
        GiveTokens(kPrice);
        Enter(rig);
        ASSERT_GT(StepUntil([&] { return hospital->isOpen; }), 0);
    }

    // Working and Resting are not opposites: if only the animation or only the heal effect is
    // playing, both are false. Tests assert the one they expect instead of negating the other.
    bool Working() const { return hospital->breathAnim->isPlaying() && hospital->healField->isPlaying(); }
    bool Resting() const { return !hospital->breathAnim->isPlaying() && !hospital->healField->isPlaying(); }
    // Compares x and z only, so the height at which a soldier is placed does not matter.
    bool AtASpawnPosition(const AlliedSoldier* s) const {
        for (const auto& at : hospital->spawnPositions)
            if (std::abs(s->transform().position().x - at->position().x) < 1e-4f &&
                std::abs(s->transform().position().z - at->position().z) < 1e-4f)
                return true;
        return false;
    }

    BuildingRig rig;
    Hospital* hospital = nullptr;
    engine::Transform* unloadPoint = nullptr;
    HelpIcon* icon = nullptr;
};

using Classes = std::vector<SoldierClass>;

TEST_F(HospitalTest, ThreeCarriedSoldiersAreHealedOnePerCycleLastArrivedClassFirst) {
    Carry({SoldierClass::Soldier, SoldierClass::Grenadier, SoldierClass::Soldier});
    Buy();
    ASSERT_GT(StepUntil([&] { return hospital->sicksSoldiers.size() == 1; }), 0);
    const std::uint64_t started = world->frameCount();
    EXPECT_EQ(rig.Slots(), "1 / 5");
    EXPECT_TRUE(hospital->isProgress);
    EXPECT_TRUE(Working());
    ASSERT_GT(StepUntil([&] { return hospital->sicksSoldiers.size() == 2; }), 0);
    EXPECT_EQ(rig.Slots(), "2 / 5");
    ASSERT_GT(StepUntil([&] { return hospital->sicksSoldiers.size() == 3; }), 0);
    EXPECT_EQ(rig.Slots(), "3 / 5");
    EXPECT_EQ(player.controller->bodies, 0);
    // Handed over last-taken first.
    EXPECT_EQ(hospital->sicksSoldiers,
              (Classes{SoldierClass::Soldier, SoldierClass::Grenadier, SoldierClass::Soldier}));
    Leave();

    // Later arrivals did not restart the timer: the first soldier leaves 8 s after the first arrival.
    ASSERT_GT(StepUntil([&] { return InPlay().size() == 1; }, 600), 0);
    // A cycle of 8 s is 480 frames at 60 per second; the test expects one fewer, give or take one,
    // counted from the frame in which the first arrival was seen.
    EXPECT_NEAR(static_cast<double>(world->frameCount() - started), 479.0, 1.0);
    EXPECT_EQ(InPlay()[0]->soldierClass, SoldierClass::Soldier);
    EXPECT_TRUE(AtASpawnPosition(InPlay()[0]));
    // The class to heal comes from the end of the list, but the first entry of that class is
    // removed. Soldier, Grenadier, Soldier thus becomes Grenadier, Soldier; dropping the last
    // entry itself would have left Soldier, Grenadier.
    EXPECT_EQ(hospital->sicksSoldiers, (Classes{SoldierClass::Grenadier, SoldierClass::Soldier}));
    EXPECT_EQ(rig.Slots(), "2 / 5");
    EXPECT_TRUE(Working());

    ASSERT_GT(StepUntil([&] { return InPlay().size() == 2; }, 600), 0);
    // InPlay lists soldiers in set order, not in order of release, so index 1 is the second one
    // out only because the set is used from the front.
    EXPECT_EQ(InPlay()[1]->soldierClass, SoldierClass::Soldier);
    EXPECT_EQ(hospital->sicksSoldiers, (Classes{SoldierClass::Grenadier}));
    EXPECT_EQ(rig.Slots(), "1 / 5");

    ASSERT_GT(StepUntil([&] { return InPlay().size() == 3; }, 600), 0);
    // Three cycles back to back make 1440 frames, less the same one frame. A pause between cycles
    // would push the total beyond the two frames allowed.
    EXPECT_NEAR(static_cast<double>(world->frameCount() - started), 3 * 480.0 - 1.0, 2.0);
    EXPECT_EQ(InPlay()[2]->soldierClass, SoldierClass::Grenadier);
    EXPECT_TRUE(hospital->sicksSoldiers.empty());
    EXPECT_EQ(rig.Slots(), "0 / 5");
    EXPECT_FALSE(hospital->isProgress);
    EXPECT_TRUE(Resting());
    // Longer than another 8 s cycle, so a timer left running on an empty list would have had time
    // to send a fourth soldier.
    StepSeconds(10.0f);
    EXPECT_EQ(InPlay().size(), 3u);
}

TEST_F(HospitalTest, AFullHospitalLeavesTheWoundedOnThePlayer) {
    Carry({SoldierClass::Soldier, SoldierClass::Soldier, SoldierClass::Soldier, SoldierClass::Soldier,
           SoldierClass::Soldier, SoldierClass::Grenadier, SoldierClass::MortarGunner});
    Buy();
    ASSERT_GT(StepUntil([&] { return hospital->sicksSoldiers.size() == 5; }), 0);
    // Has to stay well below the 8 s cycle: a healed soldier would free a place, and a sixth body
    // could then come in.
    StepSeconds(2.0f);
    EXPECT_EQ(hospital->sicksSoldiers.size(), 5u);
    EXPECT_EQ(player.controller->bodies, 2);
    EXPECT_EQ(rig.Slots(), "5 / 5");
}

TEST_F(HospitalTest, ItTakesNoTokensAndATickWithNobodyCarriedDoesNothing) {
    Buy();
    GiveTokens(3);
    StepSeconds(2.0f);
    EXPECT_EQ(Carried(), 3);
    EXPECT_TRUE(hospital->sicksSoldiers.empty());
    EXPECT_FALSE(hospital->isProgress);
    EXPECT_TRUE(Resting());
}

// A second pickup must not register the icon again, so two bodies still mean one registration.
// UnloadBody is called on the player directly, which shows that the arrow comes down without the
// hospital admitting anyone.
TEST_F(HospitalTest, TheArrowIsUpOnceWhileThePlayerCarriesWounded) {
    EXPECT_EQ(Registrations(icon), 0);
    Carry({SoldierClass::Soldier});
    EXPECT_TRUE(hospital->isActiveHelpIcon);
    EXPECT_EQ(Registrations(icon), 1);
    Carry({SoldierClass::Grenadier});
    EXPECT_EQ(Registrations(icon), 1);

    // Putting down one of two keeps it; putting down the last takes it down.
    player.controller->UnloadBody(unloadPoint);
    EXPECT_EQ(Registrations(icon), 1);
    player.controller->UnloadBody(unloadPoint);
    EXPECT_FALSE(hospital->isActiveHelpIcon);
    EXPECT_EQ(Registrations(icon), 0);

    Carry({SoldierClass::Soldier});
    EXPECT_EQ(Registrations(icon), 1);
    GlobalEventManager::PlayerDead();
    EXPECT_FALSE(hospital->isActiveHelpIcon);
    EXPECT_EQ(Registrations(icon), 0);
}

TEST_F(HospitalTest, ALevelRestartEmptiesAndClosesItAndSendsNobody) {
    Carry({SoldierClass::Soldier, SoldierClass::Grenadier});
    Buy();
    ASSERT_GT(StepUntil([&] { return hospital->sicksSoldiers.size() == 2; }), 0);
    Leave();
    // The restart comes about 3 s into the 8 s cycle. The 9 s run afterwards outlasts the
    // remaining 5 s, so a cycle that survived the restart would be seen sending a soldier.
    StepSeconds(3.0f);
    GlobalEventManager::LevelRestart();
    EXPECT_FALSE(hospital->isOpen);
    EXPECT_FALSE(hospital->isProgress);
    EXPECT_TRUE(hospital->sicksSoldiers.empty());
    EXPECT_TRUE(Resting());
    EXPECT_EQ(rig.Slots(), "0 / 5");
    EXPECT_FLOAT_EQ(rig.Fill(), 0.0f);
    EXPECT_EQ(rig.priceText->text, "1");
    StepSeconds(9.0f);
    EXPECT_TRUE(InPlay().empty());
}

TEST_F(HospitalTest, WoundedCarriedIntoTheNextLevelPutTheArrowUpAfresh) {
    // The level is won while the player carries a wounded soldier: the edge arrows of the level
    // are dropped, the player starts the next one carrying nobody, and the buildings restart.
    Carry({SoldierClass::Soldier});
    ASSERT_EQ(Registrations(icon), 1);
    // StopWork drops the registration while the hospital still has its arrow flag set. The restart
    // has to clear that flag, or the next pickup would find the arrow marked as up and not
    // register it.
    indicators->StopWork();
    player.controller->Restart();
    GlobalEventManager::LevelRestart();
    EXPECT_FALSE(hospital->isActiveHelpIcon);

    Carry({SoldierClass::Grenadier});
    EXPECT_EQ(Registrations(icon), 1);
}

}  // namespace
}  // namespace outpost
