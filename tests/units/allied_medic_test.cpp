// The medic of the medical station: paid by tokens, fetches a lying body, hands it over at the car.
#include "buildings/auto_medic_building.h"
#include "units/allied_medic.h"
#include "units_test_support.h"

namespace outpost::battle {
namespace {

// Takes a medic through his errand in a small battle with two allied soldiers and one enemy:
// waiting at the car, running to a body, carrying it back and handing it over. The fixture adds a
// station, its car point and a medic to the booted world. Most tests then fell a soldier, put a
// token in curTokens and step the world until medicState changes. Token count, payment flag, the
// body's parent and the model's visibility are read along the way, because each changes at its own
// stage.
class AlliedMedicTest : public UnitsTest {
  protected:
    void SetUp() override {
        BattleOptions o;
        // Index 1, the post at (4, 0, 30), belongs to the soldier most tests fell; the first
        // soldier is kept as the next body to fall.
        o.levels[0].soldierPositions = {{-4.0f, 0.0f, 28.0f}, {4.0f, 0.0f, 30.0f}};
        o.levels[0].enemies.push_back({engine::Vector3(0.0f, 0.0f, 45.0f)});
        Boot(o);
        world->BeginBuild();
        engine::GameObject* stationObject = world->CreateGameObject("MedicalStation");
        station = stationObject->AddComponent<AutoMedic>();
        engine::GameObject* car = world->CreateGameObject("MedicalCar", &stationObject->transform());
        // A world position, although the car is a child of the station; the load point below is
        // set locally instead, so that it travels with the medic.
        car->transform().setPosition(carPosition);
        station->medicalCarPoint = &car->transform();
        engine::GameObject* medicObject = world->CreateGameObject("Medic");
        medicObject->transform().setPosition(carPosition);
        medic = medicObject->AddComponent<AlliedMedic>();
        BuildFigure(*medicObject, scene.controller, medic);
        model = world->CreateGameObject("Model", &medicObject->transform());
        medic->modelMedic = model;
        medic->navMeshAgent = medicObject->AddComponent<engine::NavMeshAgent>();
        engine::GameObject* load = world->CreateGameObject("LoadBodyPoint", &medicObject->transform());
        load->transform().setLocalPosition(engine::Vector3(0.0f, 1.2f, -0.3f));
        medic->loadBodyPoint = &load->transform();
        station->TakeMedic(*medic);
        world->EndBuild();
        // A fatal failure here leaves SetUp and gtest skips the test body, so a test can count on
        // both soldiers being in the live list.
        ASSERT_TRUE(StepUntil([&] { return scene.units->liveAlliedSoldiers.size() == 2; }, 4.0f));
        station->PurchasedBuild();
    }
    // Reads the child model's own flag, not the medic object's: he can be hidden at the car and
    // still be stepped, which is how he notices the next job.
    bool Visible() const { return model->activeSelf(); }

    const engine::Vector3 carPosition{8.0f, 0.0f, 15.0f};
    AutoMedic* station = nullptr;
    AlliedMedic* medic = nullptr;
    engine::GameObject* model = nullptr;
};

TEST_F(AlliedMedicTest, APaidMedicFetchesTheBodyAndUsesOneTokenAtTheCar) {
    AlliedSoldier* fallen = scene.Ally(1);
    fallen->Damaged(100);
    // Two seconds with a body lying and no token. Once paid he sets off within 0.6 s, so it is the
    // missing payment that holds him here, not a slow search.
    world->StepSeconds(2.0f);
    EXPECT_FALSE(Visible()) << "unpaid: he waits at the car";
    EXPECT_EQ(medic->medicState, MedicState::WaitToJob);
    station->curTokens = 1;
    ASSERT_TRUE(StepUntil([&] { return medic->medicState == MedicState::RunToBody; }, 0.6f));
    EXPECT_TRUE(medic->workIsPaid);
    EXPECT_TRUE(Visible());
    world->StepFrames(2);
    EXPECT_FLOAT_EQ(medic->navMeshAgent->speed, 3.5f);
    ASSERT_TRUE(StepUntil([&] { return medic->warZone; }, 10.0f));
    world->StepFrames(1);
    EXPECT_FLOAT_EQ(medic->navMeshAgent->speed, 2.0f);
    EXPECT_EQ(Anim(medic), Anim(AnimationSoldier::CrawlFwd));
    ASSERT_TRUE(StepUntil([&] { return medic->rescue; }, 10.0f));
    EXPECT_EQ(fallen->transform().parent(), medic->loadBodyPoint.get());
    EXPECT_EQ(Anim(fallen), Anim(AnimationSoldier::SickDragged));
    // The post is free from the moment the body is lifted, well before the hand-over.
    EXPECT_TRUE(scene.units->soldierPositions[1].isFree);
    EXPECT_EQ(station->curTokens, 1) << "the token is used at the car, not at the body";
    world->StepFrames(1);
    EXPECT_FLOAT_EQ(medic->navMeshAgent->speed, 1.5f);
    EXPECT_EQ(Anim(medic), Anim(AnimationSoldier::WalkWithSick));
    // From the body to the car is about 15.5 units, roughly 10 s at the loaded speed of 1.5, so
    // the limit of 30 s leaves room for the path.
    ASSERT_TRUE(StepUntil([&] { return medic->medicState == MedicState::HealingSick; }, 30.0f));
    EXPECT_EQ(station->curTokens, 0);
    EXPECT_FALSE(fallen->gameObject().activeSelf());
    // The body must be detached as well as hidden, or it would stay a child of the medic on his
    // next errand.
    EXPECT_EQ(fallen->transform().parent(), nullptr);
    EXPECT_TRUE(station->isProgress);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(medic->workIsPaid);
    EXPECT_LT(glm::length(medic->transform().position() - carPosition), 0.3f);
}

TEST_F(AlliedMedicTest, WhenThePlayerTakesHisBodyFirstHeGoesHomeAndKeepsTheToken) {
    AlliedSoldier* fallen = scene.Ally(1);
    fallen->Damaged(100);
    station->curTokens = 1;
    ASSERT_TRUE(StepUntil([&] { return medic->medicState == MedicState::RunToBody; }, 1.0f));
    world->StepSeconds(1.0f);
    scene.player->transform().setPosition(fallen->transform().position());
    // The argument true gives the body to the player, which the count of bodies confirms; the
    // medic's own pickup passes false.
    fallen->Transporting(true);
    ASSERT_EQ(scene.player->bodies, 1);
    ASSERT_TRUE(StepUntil([&] { return medic->medicState == MedicState::RunToHome; }, 0.6f));
    ASSERT_TRUE(StepUntil([&] { return medic->medicState == MedicState::WaitToJob; }, 15.0f));
    EXPECT_FALSE(Visible());
    // Payment and token are separate: workIsPaid is set when he leaves, the count drops only at
    // the hand-over, so an errand cut short uses up neither.
    EXPECT_EQ(station->curTokens, 1);
    EXPECT_TRUE(medic->workIsPaid) << "still paid for the next body";
    EXPECT_FALSE(station->isProgress);
    // The next body to fall is fetched on the same payment.
    scene.Ally(0)->Damaged(100);
    EXPECT_TRUE(StepUntil([&] { return medic->medicState == MedicState::RunToBody; }, 1.0f));
}

TEST_F(AlliedMedicTest, WhenTheBodyIsTakenAsHeSetsOffHeStepsBackHomeAndHides) {
    AlliedSoldier* fallen = scene.Ally(1);
    fallen->Damaged(100);
    station->curTokens = 1;
    ASSERT_TRUE(StepUntil([&] { return medic->medicState == MedicState::RunToBody; }, 1.0f));
    ASSERT_TRUE(Visible());
    // The player takes the body before the medic has gone a unit from his car.
    scene.player->transform().setPosition(fallen->transform().position());
    fallen->Transporting(true);
    ASSERT_EQ(scene.player->bodies, 1);
    ASSERT_TRUE(StepUntil([&] { return medic->medicState != MedicState::RunToBody; }, 0.6f));
    // Guards the test's premise: at 3.5 a second he could cover 2.1 units in 0.6 s, and then this
    // would no longer be the case of a medic almost at home.
    ASSERT_LT(glm::length(medic->transform().position() - carPosition), 1.0f) << "home is less than a unit away";
    EXPECT_EQ(medic->medicState, MedicState::RunToHome);
    ASSERT_TRUE(StepUntil([&] { return medic->medicState == MedicState::WaitToJob; }, 2.0f));
    EXPECT_FALSE(Visible());
    EXPECT_LT(glm::length(medic->transform().position() - carPosition), 0.3f);
    EXPECT_EQ(station->curTokens, 1);
    EXPECT_TRUE(medic->workIsPaid);
    // Still paid, he takes the next body to fall.
    scene.Ally(0)->Damaged(100);
    ASSERT_TRUE(StepUntil([&] { return medic->medicState == MedicState::RunToBody; }, 1.0f));
    EXPECT_TRUE(StepUntil([&] { return medic->rescue; }, 15.0f));
}

TEST_F(AlliedMedicTest, HeFetchesASoldierWhoFellOnHisWayFromWhereHeLies) {
    // The second soldier's copy is sent out again and falls before he reaches his post.
    AlliedSoldier* a = scene.Ally(1);
    a->Damaged(100);
    scene.player->transform().setPosition(a->transform().position());
    a->Transporting(true);
    world->StepSeconds(0.5f);  // onto the player's back
    engine::GameObject* hospital = world->CreateGameObject("Hospital");
    scene.player->UnloadBody(&hospital->transform());
    world->StepSeconds(0.5f);
    ASSERT_FALSE(a->IsShow()) << "unloaded at the hospital";
    // The copy has to be hidden by now, since the test relies on this call bringing the same
    // soldier back into play.
    scene.units->SpawnSoldier(engine::Vector3(0.0f, 0.0f, 10.0f), SoldierClass::Soldier);
    ASSERT_TRUE(a->IsShow());
    ASSERT_TRUE(StepUntil([&] { return a->state == SoldierState::MoveToPosition; }, 1.0f));
    world->StepSeconds(1.5f);
    // A soldier sent out this way starts immortal, and the hit below would change nothing.
    a->isGod = false;
    a->Damaged(100);
    const engine::Vector3 fell = a->transform().position();
    // He has walked about 5 of some 20 units, so body and post lie far apart and a medic sent to
    // the post would fail the checks below.
    ASSERT_GT(glm::length(fell - engine::Vector3(4.0f, 0.0f, 30.0f)), 5.0f);
    station->curTokens = 1;
    ASSERT_TRUE(StepUntil([&] { return medic->medicState == MedicState::RunToBody; }, 1.0f));
    EXPECT_LT(glm::length(medic->navMeshAgent->destination() - fell), 1e-3f);
    ASSERT_TRUE(StepUntil([&] { return medic->rescue; }, 15.0f));
    EXPECT_LT(glm::length(medic->transform().position() - fell), 0.5f);
    EXPECT_EQ(a->transform().parent(), medic->loadBodyPoint.get());
    ASSERT_TRUE(StepUntil([&] { return medic->medicState == MedicState::HealingSick; }, 30.0f));
    EXPECT_EQ(station->curTokens, 0);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_TRUE(station->isProgress);
}

TEST_F(AlliedMedicTest, ALevelRestartSendsHimHomeHiddenAndIdle) {
    scene.Ally(1)->Damaged(100);
    station->curTokens = 1;
    ASSERT_TRUE(StepUntil([&] { return medic->medicState == MedicState::RunToBody; }, 1.0f));
    world->StepSeconds(1.5f);
    medic->Restart();
    EXPECT_FALSE(medic->isWork);
    EXPECT_EQ(medic->medicState, MedicState::WaitToJob);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(medic->navMeshAgent->enabled());
    // Compared exactly and before any further step: Restart puts him at the car at once instead of
    // letting him walk there.
    EXPECT_EQ(medic->transform().position(), carPosition);
    EXPECT_FALSE(medic->targetSoldier);
    world->StepSeconds(2.0f);
    EXPECT_EQ(medic->transform().position(), carPosition);
}

TEST_F(AlliedMedicTest, HitsCostHimHealthButHeNeverFalls) {
    world->StepFrames(1);
    medic->Damaged(600);
    medic->Damaged(600);
    // Both hits count in full and health is not held at zero: 1000 - 600 - 600 = -200.
    EXPECT_EQ(medic->health, -200);
    // Gives his updates a second in which a fall would show.
    world->StepSeconds(1.0f);
    EXPECT_EQ(medic->medicState, MedicState::WaitToJob);
    EXPECT_TRUE(medic->isWork);
}

}  // namespace
}  // namespace outpost::battle
