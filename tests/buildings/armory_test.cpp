/*
 * Drives an armory through purchase, delivery, box removal and level restart, frame by frame in a
 * small test world. The fixture builds the building with three hidden boxes and a helicopter, and
 * the tests pay by standing the player in its volume. A waiting token starts an eight-second
 * delivery that ends with a box shown and the token gone from the slots, and further tokens keep
 * the cycles going until the three places are full. Taking a box starts a replacement delivery.
 * Progress is read from the armory's flag and counters, while the helicopter's clip and rotors
 * follow through a routine that may lag by a frame.
 */
#include "buildings/armory.h"

#include <gtest/gtest.h>

#include "buildings/buildings_test_support.h"
#include "support/case_printing.h"

namespace outpost {
namespace {

using testing::BuildingRig;

constexpr int kPlaces = 3;  // the armory's box places

class ArmoryTest : public testing::BuildingSceneTest {
  protected:
    static constexpr std::int32_t kPrice = 1;

    // Wires by hand the boxes, rotors and animation the armory works with. The frame at the end
    // runs after they are assigned, so the armory's first update finds them in place.
    ArmoryTest() {
        armory = MakeBuilding<Armory>("Armory", engine::Vector3(-10.0f, 0.0f, 5.0f), kPrice, rig);
        for (int i = 0; i < kPlaces; ++i) {
            engine::GameObject* box = world->CreateGameObject("Box" + std::to_string(i), &rig.root->transform());
            // Hidden at the start, because a box counts as delivered when its object is active.
            box->SetActive(false);
            armory->boxes.emplace_back(box);
        }
        engine::GameObject* helicopter = world->CreateGameObject("Helicopter", &rig.root->transform());
        rotorMain = &world->CreateGameObject("RotorMain", &helicopter->transform())->transform();
        rotorTail = &world->CreateGameObject("RotorTail", &helicopter->transform())->transform();
        armory->rotorMain = rotorMain;
        armory->rotorTail = rotorTail;
        clips = helicopter->AddComponent<engine::Animation>();
        for (const std::string& name : {Armory::HelicopterClip, Armory::HelicopterIdleClip}) {
            auto c = std::make_shared<engine::AnimationClip>();
            c->name = name;
            c->length = 2.0f;
            clips->clips.push_back(c);
        }
        armory->helicopterAnim = clips;
        world->StepFrames(1);
    }

    // Returns as soon as the armory opens, with the player still in the volume, so the tokens left
    // over from the price go on flowing into the slots. A failed assertion in here ends this
    // helper but not the calling test.
    void BuyWith(int tokens) {
        GiveTokens(kPrice + tokens);
        Enter(rig);
        ASSERT_GT(StepUntil([&] { return armory->isOpen; }), 0);
    }
    // Pays `tokens` into the open armory, leaves, and waits until the helicopter is idle again.
    void DeliverBoxes(int tokens) {
        BuyWith(tokens);
        // Either condition will do: a cycle that ends early takes a token off the count, so the
        // full number might not be seen, but the player's hands still empty.
        ASSERT_GT(StepUntil([&] { return armory->curTokens == tokens || Carried() == 0; }), 0);
        Leave();
        // A box takes 480 frames, so 600 for each token plus 600 spare is ample: three boxes need
        // about 1440 of the 2400 allowed.
        ASSERT_GT(StepUntil([&] { return !armory->isProgress; }, 600 * (tokens + 1)), 0);
        world->StepFrames(1);
    }

    bool Shown(int box) const { return armory->boxes[static_cast<std::size_t>(box)]->activeSelf(); }
    int ShownBoxes() const {
        int n = 0;
        for (int i = 0; i < kPlaces; ++i) n += Shown(i) ? 1 : 0;
        return n;
    }
    // Reads the playing clip and not the progress flag. The clip changes in the routine pass, so
    // tests step a frame after the flag changes before they check this.
    bool Delivering() const { return clips->IsPlaying(Armory::HelicopterClip); }

    BuildingRig rig;
    Armory* armory = nullptr;
    engine::Transform* rotorMain = nullptr;
    engine::Transform* rotorTail = nullptr;
    engine::Animation* clips = nullptr;
};

TEST_F(ArmoryTest, TwoTokensBecomeTwoBoxesOneCycleEachAndTheRotorsStopAfterTheLast) {
    BuyWith(2);
    ASSERT_GT(StepUntil([&] { return armory->isProgress; }), 0);
    const std::uint64_t started = world->frameCount();
    // The first token starts the delivery at once.
    EXPECT_EQ(armory->curTokens, 1);
    EXPECT_TRUE(Delivering());
    const engine::Quaternion before = rotorMain->localRotation();
    world->StepFrames(1);
    EXPECT_NE(rotorMain->localRotation(), before);
    ASSERT_GT(StepUntil([&] { return armory->curTokens == 2; }), 0);
    Leave();

    // 8 seconds of frames, the frame that started the cycle included.
    ASSERT_GT(StepUntil([&] { return armory->curBoxes == 1; }, 600), 0);
    const std::uint64_t firstBox = world->frameCount();
    EXPECT_NEAR(static_cast<double>(firstBox - started), 479.0, 1.0);
    EXPECT_TRUE(Shown(0));
    // A token stays in its slot while its box is on the way and leaves when the box appears, so
    // the count falls from 2 to 1 here and not at the start of the cycle.
    EXPECT_EQ(armory->curTokens, 1);
    EXPECT_EQ(rig.Slots(), "1 / 5");
    EXPECT_TRUE(armory->isProgress);
    EXPECT_TRUE(Delivering());

    ASSERT_GT(StepUntil([&] { return armory->curBoxes == 2; }, 600), 0);
    // The second cycle begins in the frame that ended the first, so it spans the full 8 x 60 = 480
    // frames.
    EXPECT_NEAR(static_cast<double>(world->frameCount() - firstBox), 480.0, 1.0);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_EQ(armory->curTokens, 0);
    EXPECT_EQ(rig.Slots(), "0 / 5");
    EXPECT_FALSE(armory->isProgress);

    // The delivery routine sees the cleared flag in the frame's routine pass and ends there.
    const engine::Quaternion main = rotorMain->localRotation();
    const engine::Quaternion tail = rotorTail->localRotation();
    world->StepFrames(5);
    EXPECT_EQ(rotorMain->localRotation(), main);
    EXPECT_EQ(rotorTail->localRotation(), tail);
    EXPECT_FALSE(Delivering());
    // Longer than a whole cycle, so a delivery begun without a token would show a third box.
    StepSeconds(10.0f);
    EXPECT_EQ(ShownBoxes(), 2);
}

TEST_F(ArmoryTest, TheRotorsTurnAboutTheirOwnAxesAtTheRotationSpeed) {
    BuyWith(1);
    ASSERT_GT(StepUntil([&] { return armory->isProgress; }), 0);
    Leave();
    // Starting from no rotation lets the result of a single frame be read directly as an angle and
    // an axis. The axis is compared by absolute value, since the direction of the turn is not part
    // of this check.
    rotorMain->setLocalRotation(engine::Identity());
    rotorTail->setLocalRotation(engine::Identity());
    world->StepFrames(1);
    const float degrees = armory->rotationSpeed * testing::kFrame;
    const engine::Quaternion mainTurn = rotorMain->localRotation();
    const engine::Quaternion tailTurn = rotorTail->localRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(mainTurn)), degrees, 0.01f);
    EXPECT_NEAR(std::abs(glm::axis(mainTurn).y), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::degrees(glm::angle(tailTurn)), degrees, 0.01f);
    EXPECT_NEAR(std::abs(glm::axis(tailTurn).x), 1.0f, 1e-4f);
}

TEST_F(ArmoryTest, NoBoxIsAddedBeyondTheLastPlaceAndTheTokensStillWaitingStayInTheSlots) {
    // All five tokens go in while no box is shown yet.
    BuyWith(5);
    ASSERT_GT(StepUntil([&] { return armory->curTokens == 5; }), 0);
    Leave();
    // Three cycles take about 1440 frames. They use three of the five tokens, which leaves two.
    ASSERT_GT(StepUntil([&] { return armory->curBoxes == kPlaces; }, 1600), 0);
    EXPECT_EQ(armory->curTokens, 2);
    EXPECT_FALSE(armory->isProgress);
    world->StepFrames(1);
    EXPECT_FALSE(Delivering());

    // Time enough for two more deliveries, so a cycle that ignored the full places would change
    // the token count.
    StepSeconds(20.0f);
    EXPECT_EQ(armory->curBoxes, kPlaces);
    EXPECT_EQ(armory->curTokens, 2);
    EXPECT_EQ(rig.Slots(), "2 / 5");
    int shownSlots = 0;
    for (const auto& t : armory->tokens) shownSlots += t->activeSelf() ? 1 : 0;
    EXPECT_EQ(shownSlots, 2);

    // A box taken: its replacement uses one of the waiting tokens, then the helicopter rests.
    EXPECT_EQ(armory->RemoveBox(), WeaponType::MachineGun);
    EXPECT_FALSE(Shown(2));
    // The replacement is started inside RemoveBox itself, before another frame is stepped.
    EXPECT_TRUE(armory->isProgress);
    ASSERT_GT(StepUntil([&] { return armory->curBoxes == kPlaces; }, 600), 0);
    EXPECT_EQ(armory->curTokens, 1);
    EXPECT_FALSE(armory->isProgress);
}

// Three tokens become three boxes, which leaves the slots empty. What holds back the next two
// tokens is therefore the lack of a free box place, not a lack of free slots.
TEST_F(ArmoryTest, WithEveryPlaceFilledTicksTakeNoTokensAndTheHelicopterStaysIdle) {
    DeliverBoxes(kPlaces);
    ASSERT_EQ(ShownBoxes(), kPlaces);
    GiveTokens(2);
    Enter(rig);
    StepSeconds(2.0f);
    EXPECT_EQ(Carried(), 2);
    EXPECT_EQ(armory->curTokens, 0);
    EXPECT_FALSE(armory->isProgress);
    EXPECT_FALSE(Delivering());
}

OUTPOST_PRINT_CASES_BY_NAME()

struct RemoveBoxCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    int boxesShown;  // delivered before the rifleman asks
    WeaponType expected;
    bool deliveryStarts;  // a replacement cycle begins
};

class ArmoryRemoveBoxTest : public ArmoryTest, public ::testing::WithParamInterface<RemoveBoxCase> {};

TEST_P(ArmoryRemoveBoxTest, ARiflemanTakesTheLastShownBoxAndTheArmoryReplacesItWithoutAToken) {
    const RemoveBoxCase& c = GetParam();
    // With no boxes wanted the armory is just bought: it is open, but has neither a box nor a
    // token.
    if (c.boxesShown > 0) {
        DeliverBoxes(c.boxesShown);
    } else {
        BuyWith(0);
        Leave();
    }
    ASSERT_EQ(ShownBoxes(), c.boxesShown);
    ASSERT_FALSE(armory->isProgress);

    EXPECT_EQ(armory->RemoveBox(), c.expected);
    // Boxes are taken from the highest shown index down: with two shown, box 1 goes and box 0
    // stays. With none shown the count remains at zero.
    EXPECT_EQ(ShownBoxes(), c.boxesShown > 0 ? c.boxesShown - 1 : 0);
    if (c.boxesShown > 0) {
        EXPECT_FALSE(Shown(c.boxesShown - 1));
    }
    EXPECT_EQ(armory->isProgress, c.deliveryStarts);
    world->StepFrames(1);
    EXPECT_EQ(Delivering(), c.deliveryStarts);

    // Just over one eight-second cycle. The box count is back where it was and the token count is
    // still 0, so a replacement with no token waiting costs nothing and does not push the count
    // below zero.
    StepSeconds(8.1f);
    EXPECT_EQ(ShownBoxes(), c.boxesShown);
    EXPECT_EQ(armory->curTokens, 0);
    EXPECT_FALSE(armory->isProgress);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ArmoryRemoveBoxTest,
                         ::testing::Values(RemoveBoxCase{"NoneShownGivesTheRifle", 0, WeaponType::Riffle, false},
                                           RemoveBoxCase{"TwoShownGivesTheMachineGun", 2, WeaponType::MachineGun, true},
                                           RemoveBoxCase{"AllShownGivesTheMachineGun", kPlaces, WeaponType::MachineGun,
                                                         true}),
                         [](const ::testing::TestParamInfo<RemoveBoxCase>& p) { return std::string(p.param.name); });

TEST_F(ArmoryTest, TheUnitsManagerArmsRiflemenFromTheArmory) {
    // The manager has to be given the armory first. Its weapon request then takes a box, just as a
    // direct RemoveBox call does.
    armory->SupplyUnits(*units);
    DeliverBoxes(1);
    EXPECT_EQ(units->ReturnArmoryWeapon(), WeaponType::MachineGun);
    EXPECT_EQ(ShownBoxes(), 0);
}

TEST_F(ArmoryTest, ALevelRestartHidesTheBoxesStopsTheDeliveryAndPlaysTheIdleClip) {
    BuyWith(4);
    ASSERT_GT(StepUntil([&] { return armory->curBoxes == 1; }, 600), 0);
    ASSERT_TRUE(armory->isProgress);
    Leave();
    // At this point one box is shown and a second delivery is under way. The checks up to the idle
    // clip follow with no frame stepped, so the reset must be complete when the call returns.
    GlobalEventManager::LevelRestart();
    EXPECT_EQ(ShownBoxes(), 0);
    EXPECT_EQ(armory->curBoxes, 0);
    EXPECT_EQ(armory->curTokens, 0);
    EXPECT_EQ(rig.Slots(), "0 / 5");
    EXPECT_FALSE(armory->isOpen);
    EXPECT_TRUE(clips->IsPlaying(Armory::HelicopterIdleClip));
    const engine::Quaternion main = rotorMain->localRotation();
    world->StepFrames(3);
    EXPECT_TRUE(clips->IsPlaying(Armory::HelicopterIdleClip));
    EXPECT_EQ(rotorMain->localRotation(), main);
    // Outlasts a full cycle, so an interrupted delivery that was still counting would show its box
    // by now.
    StepSeconds(9.0f);
    EXPECT_EQ(ShownBoxes(), 0);
}

}  // namespace
}  // namespace outpost
