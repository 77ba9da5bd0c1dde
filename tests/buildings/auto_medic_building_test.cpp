/*
 * Follows a medical station and its medic from payment to the healed soldier's return. A token in
 * the slots marks the medic's work as paid, and he then leaves the car to look for a fallen
 * soldier. When he brings the body to the car, the station takes the token and heals for eight
 * seconds, then a soldier of the same class comes out there. The medic goes back to waiting, and
 * another trip needs another token. The tests watch the station's progress flag and slots together
 * with the medic's state and his model.
 */
#include "buildings/auto_medic_building.h"

#include <gtest/gtest.h>

#include "buildings/buildings_test_support.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "units/allied_medic.h"

namespace outpost {
namespace {

using testing::BuildingRig;

// The medical station with its medic. No navigation mesh is baked, so the medic walks straight
// lines between the car and the bodies.
class AutoMedicTest : public testing::BuildingSceneTest {
  protected:
    static constexpr std::int32_t kPrice = 1;

    AutoMedicTest() {
        station = MakeBuilding<AutoMedic>("MedicalStation", engine::Vector3(20.0f, 0.0f, 5.0f), kPrice, rig);
        engine::Transform& root = rig.root->transform();
        car = &world->CreateGameObject("MedicalCar", &root)->transform();
        car->setLocalPosition(engine::Vector3(0.0f, 0.0f, 3.0f));
        station->medicalCarPoint = car;
        station->breathAnim = testing::LoopAnimation(*rig.root, "MedicBreath");
        station->healField = testing::LoopEffect(*world->CreateGameObject("HealField", &root));

        engine::GameObject* m = world->CreateGameObject("Medic");
        // He starts at the car, where the tests expect him while he has no job and after a
        // restart.
        m->transform().setPosition(car->position());
        auto* animation = m->AddComponent<SoldierAnimation>();
        animation->animator = m->AddComponent<engine::Animator>();
        agent = m->AddComponent<engine::NavMeshAgent>();
        // The visible body is a child object, so it can be hidden while the medic's own object
        // stays active and keeps deciding. Tests therefore look at the model to tell whether he is
        // out.
        model = world->CreateGameObject("MedicModel", &m->transform());
        medic = m->AddComponent<AlliedMedic>();
        medic->modelMedic = model;
        medic->navMeshAgent = agent;
        medic->loadBodyPoint = &world->CreateGameObject("LoadBodyPoint", &m->transform())->transform();
        // Joins the two once the medic's own references are set, and before the first frame runs.
        station->TakeMedic(*medic);
        world->StepFrames(1);
    }

    // Opens the station, waits until the extra tokens have left the player, then steps out of the
    // volume. The ten frames at the end give the last token's flight time to update the slot
    // label, which tests read straight afterwards.
    void BuyWith(int tokens) {
        GiveTokens(kPrice + tokens);
        Enter(rig);
        ASSERT_GT(StepUntil([&] { return station->isOpen; }), 0);
        if (tokens > 0) {
            ASSERT_GT(StepUntil([&] { return Carried() == 0; }), 0);
        }
        Leave();
        world->StepFrames(10);
    }
    // For a station that is already open: the tokens go into the slots, with no price to pay
    // first.
    void Pay(int tokens) {
        GiveTokens(tokens);
        Enter(rig);
        ASSERT_GT(StepUntil([&] { return Carried() == 0; }), 0);
        Leave();
        world->StepFrames(10);
    }

    // A body that has been fetched is inactive, so it no longer counts as lying even though it was
    // not healed yet.
    static bool Lying(const AlliedSoldier* s) { return s->gameObject().activeSelf() && s->IsDead(); }
    bool Working() const { return station->breathAnim->isPlaying() && station->healField->isPlaying(); }
    // Not the plain opposite of Working: if just one of the two effects were running, both would
    // be false.
    bool Resting() const { return !station->breathAnim->isPlaying() && !station->healField->isPlaying(); }
    // Soldiers of the set in play and standing (not lying fallen).
    std::vector<AlliedSoldier*> Standing() const {
        std::vector<AlliedSoldier*> out;
        for (AlliedSoldier* s : InPlay())
            if (!s->IsDead()) out.push_back(s);
        return out;
    }
    // Compares the ground position within a thousandth of a unit and ignores height.
    bool AtTheCar(const engine::Transform& t) const {
        return std::abs(t.position().x - car->position().x) < 1e-3f &&
               std::abs(t.position().z - car->position().z) < 1e-3f;
    }

    BuildingRig rig;
    AutoMedic* station = nullptr;
    engine::Transform* car = nullptr;
    AlliedMedic* medic = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::GameObject* model = nullptr;
};

TEST_F(AutoMedicTest, BuyingItSetsTheMedicToWorkButWithoutATokenHeTakesNoJob) {
    AlliedSoldier* body = Fallen(0, engine::Vector3(18.0f, 1.0f, 14.0f));
    BuyWith(0);
    EXPECT_TRUE(medic->isWork);
    EXPECT_EQ(medic->medicState, MedicState::WaitToJob);
    EXPECT_EQ(rig.Slots(), "0 / 5");
    // Well beyond the 120 frames, or two seconds, that a paid medic is given below to set off, so
    // staying at the car shows that payment is what he lacks.
    StepSeconds(5.0f);
    EXPECT_FALSE(medic->workIsPaid);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(AtTheCar(medic->transform()));
    EXPECT_TRUE(Lying(body));

    // The first token paid in makes the rescue paid; the body is looked for a decision later.
    Pay(1);
    EXPECT_EQ(rig.Slots(), "1 / 5");
    EXPECT_TRUE(medic->workIsPaid);
    ASSERT_GT(StepUntil([&] { return medic->medicState == MedicState::RunToBody; }, 120), 0);
    EXPECT_TRUE(model->activeSelf());
}

TEST_F(AutoMedicTest, EachTripUsesOneTokenAndTheHealedSoldierComesOutAtTheCar) {
    AlliedSoldier* a = Fallen(0, engine::Vector3(18.0f, 1.0f, 14.0f));
    AlliedSoldier* b = Fallen(1, engine::Vector3(23.0f, 1.0f, 15.0f));
    // Both bodies get the same class, so the checks on the healed soldier hold whichever of them
    // is fetched first.
    a->soldierClass = SoldierClass::Grenadier;
    b->soldierClass = SoldierClass::Grenadier;
    BuyWith(1);
    EXPECT_EQ(rig.Slots(), "1 / 5");

    // One body is fetched; the token goes when the medic reaches the car with it.
    ASSERT_GT(StepUntil([&] { return station->isProgress; }, 1200), 0);
    EXPECT_EQ(station->curTokens, 0);
    EXPECT_EQ(rig.Slots(), "0 / 5");
    EXPECT_EQ(station->sick, SoldierClass::Grenadier);
    EXPECT_TRUE(Working());
    EXPECT_EQ(medic->medicState, MedicState::HealingSick);
    EXPECT_FALSE(model->activeSelf());
    // Exactly one body must still be lying. The test then works out which one was taken and does
    // not assume how the medic chooses.
    ASSERT_NE(Lying(a), Lying(b));
    AlliedSoldier* fetched = Lying(a) ? b : a;
    AlliedSoldier* waiting = Lying(a) ? a : b;
    EXPECT_FALSE(fetched->gameObject().activeSelf());

    // Healed for one cycle, then sent out at the car; the medic waits for his next job, unpaid.
    StepSeconds(7.9f);
    EXPECT_TRUE(Standing().empty());
    ASSERT_GT(StepUntil([&] { return !Standing().empty(); }, 30), 0);
    ASSERT_EQ(Standing().size(), 1u);
    // The station noted the class of the body in its sick field, and the soldier who comes out has
    // it too.
    EXPECT_EQ(Standing()[0]->soldierClass, SoldierClass::Grenadier);
    EXPECT_TRUE(AtTheCar(Standing()[0]->transform()));
    EXPECT_FALSE(station->isProgress);
    EXPECT_TRUE(Resting());
    EXPECT_EQ(medic->medicState, MedicState::WaitToJob);
    EXPECT_FALSE(medic->workIsPaid);

    // The other body waits for the next token.
    StepSeconds(10.0f);
    EXPECT_TRUE(Lying(waiting));
    EXPECT_FALSE(model->activeSelf());
    Pay(1);
    ASSERT_GT(StepUntil([&] { return station->isProgress; }, 1200), 0);
    EXPECT_FALSE(waiting->gameObject().activeSelf());
    EXPECT_EQ(station->curTokens, 0);
    EXPECT_EQ(rig.Slots(), "0 / 5");
}

TEST_F(AutoMedicTest, TwoTokensPayTwoTripsAndTheSlotsCountThemDown) {
    Fallen(0, engine::Vector3(18.0f, 1.0f, 14.0f));
    Fallen(1, engine::Vector3(23.0f, 1.0f, 15.0f));
    BuyWith(2);
    EXPECT_EQ(rig.Slots(), "2 / 5");
    // The label drops from 2 to 1 on the first arrival at the car and from 1 to 0 on the second.
    // The 1200 frames allow twenty seconds for a walk out and back, the 600 below ten seconds for
    // an eight-second healing.
    ASSERT_GT(StepUntil([&] { return station->isProgress; }, 1200), 0);
    EXPECT_EQ(rig.Slots(), "1 / 5");
    ASSERT_GT(StepUntil([&] { return !station->isProgress; }, 600), 0);
    ASSERT_GT(StepUntil([&] { return station->isProgress; }, 1200), 0);
    EXPECT_EQ(rig.Slots(), "0 / 5");
    // The first soldier is already out while the second is being healed, and no further payment
    // was made between the trips.
    EXPECT_EQ(Standing().size(), 1u);
    ASSERT_GT(StepUntil([&] { return !station->isProgress; }, 600), 0);
    EXPECT_EQ(Standing().size(), 2u);
}

TEST_F(AutoMedicTest, ALevelRestartWhileHealingStopsTheWorkSendsNobodyAndHidesTheMedicAtTheCar) {
    Fallen(0, engine::Vector3(18.0f, 1.0f, 14.0f));
    BuyWith(1);
    ASSERT_GT(StepUntil([&] { return station->isProgress; }, 1200), 0);
    StepSeconds(3.0f);
    // Three seconds into the healing. Station, medic and label are checked with no frame stepped,
    // so the reset has to happen within this call.
    GlobalEventManager::LevelRestart();
    EXPECT_FALSE(station->isOpen);
    EXPECT_FALSE(station->isProgress);
    EXPECT_TRUE(Resting());
    EXPECT_EQ(rig.Slots(), "0 / 5");
    EXPECT_FALSE(medic->isWork);
    EXPECT_EQ(medic->medicState, MedicState::WaitToJob);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(AtTheCar(medic->transform()));
    // With the three seconds before the restart this makes twelve, so a healing that had survived
    // it would have sent out its soldier.
    StepSeconds(9.0f);
    EXPECT_TRUE(Standing().empty());
}

}  // namespace
}  // namespace outpost
