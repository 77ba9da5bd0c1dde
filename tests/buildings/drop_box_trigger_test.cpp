/*
 * Follows a supply drop from Spawn to pickup or restart. Spawn shows the box, registers its arrow
 * and keeps the trigger volume off for six seconds; once the volume is on, a player standing in it
 * receives ten tokens, the event is raised and the box is hidden. Restart removes the drop but
 * leaves the pending switch-on running, so the volume can come on with no drop out. The spawned
 * flag and the volume's enabled state are therefore checked separately.
 */
#include "buildings/drop_box_trigger.h"

#include <gtest/gtest.h>

#include "buildings/buildings_test_support.h"

namespace outpost {
namespace {

// The supply drop sits on its box, which lies far from the player until a test walks there.
class DropBoxTest : public testing::BuildingSceneTest {
  protected:
    DropBoxTest() {
        box = world->CreateGameObject("DropBox");
        box->setLayer(testing::kBuildingLayer);
        volume = box->AddComponent<engine::BoxCollider>();
        volume->setIsTrigger(true);
        volume->size = engine::Vector3(2.0f, 2.0f, 2.0f);
        volume->center = engine::Vector3(0.0f, 1.0f, 0.0f);
        // Off from the start: the enabled volume is what lets the player take a drop, so the
        // six-second wait depends on it.
        volume->setEnabled(false);
        drop = box->AddComponent<DropBoxTrigger>();
        drop->dropBoxGO = box;
        drop->boxCollider = volume;
        drop->sparkleParticle = testing::LoopEffect(*world->CreateGameObject("Sparkle", &box->transform()));
        icon = world->CreateGameObject("DropIcon", &box->transform())->AddComponent<HelpIcon>();
        drop->helpIcon = icon;
        box->SetActive(false);
        drop->ServeUnits(*units);
        world->StepFrames(1);
    }

    void StandOnTheDrop() { player.controller->transform().setPosition(box->transform().position()); }

    engine::GameObject* box = nullptr;
    engine::BoxCollider* volume = nullptr;
    DropBoxTrigger* drop = nullptr;
    HelpIcon* icon = nullptr;
};

TEST_F(DropBoxTest, ASpawnedDropRegistersItsArrowAndCanOnlyBeTakenAfterSixSeconds) {
    testing::EventCounter taken(GlobalEventManager::OnPlayerTakeDrop);
    const engine::Vector3 at(6.0f, 0.0f, 12.0f);
    drop->Spawn(at);
    EXPECT_TRUE(drop->spawned);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(box->transform().position(), at);
    EXPECT_TRUE(drop->sparkleParticle->isPlaying());
    EXPECT_EQ(Registrations(icon), 1);

    // The player stands there from the beginning, so only the disabled volume holds the pickup
    // back. The checks fall at 5.9 s and 6.1 s, on either side of the six-second mark.
    StandOnTheDrop();
    StepSeconds(5.9f);
    EXPECT_TRUE(drop->spawned);
    EXPECT_EQ(taken.count, 0);

    StepSeconds(0.2f);
    EXPECT_FALSE(drop->spawned);
    EXPECT_EQ(taken.count, 1);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_FALSE(volume->enabled());
    EXPECT_EQ(Registrations(icon), 0);
    EXPECT_EQ(ActiveTokens(), 10);
    EXPECT_EQ(drop->sparkleParticle->isPlaying(), false);
}

// The box would move and the arrow would register twice if the second call got through, so the
// position and the single registration together show it was dropped.
TEST_F(DropBoxTest, ASecondSpawnWhileOneIsOutIsIgnored) {
    drop->Spawn(engine::Vector3(6.0f, 0.0f, 12.0f));
    drop->Spawn(engine::Vector3(-6.0f, 0.0f, 14.0f));
    EXPECT_EQ(box->transform().position(), engine::Vector3(6.0f, 0.0f, 12.0f));
    EXPECT_EQ(Registrations(icon), 1);
}

TEST_F(DropBoxTest, ARestartTakesTheDropAwayButItsVolumeStillComesOnAfterSixSeconds) {
    drop->Spawn(engine::Vector3(6.0f, 0.0f, 12.0f));
    StepSeconds(2.0f);
    drop->Restart();
    EXPECT_FALSE(drop->spawned);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(Registrations(icon), 0);
    // 2 s before the restart and 4.5 s after it make 6.5 s, past the switch-on time. The box is
    // inactive by then, so the delay does not depend on the box being shown.
    StepSeconds(4.5f);
    EXPECT_TRUE(volume->enabled());
    // Nothing lies there to be taken.
    box->SetActive(true);
    StandOnTheDrop();
    StepSeconds(0.5f);
    EXPECT_EQ(ActiveTokens(), 0);
    drop->Restart();  // no drop out: nothing to do
    EXPECT_EQ(Registrations(icon), 0);
}

TEST_F(DropBoxTest, TheDropAfterARestartedOneStillWaitsSixSeconds) {
    testing::EventCounter taken(GlobalEventManager::OnPlayerTakeDrop);
    drop->Spawn(engine::Vector3(6.0f, 0.0f, 12.0f));
    StepSeconds(2.0f);
    drop->Restart();  // the level is generated again
    StepSeconds(4.5f);
    ASSERT_TRUE(volume->enabled());  // the first drop's switch-on is not cancelled

    // The next level's first drop lands where the player stands.
    StandOnTheDrop();
    // The volume is still on from the first drop and the player is already inside it. Spawn has to
    // switch it off again, or this drop would be taken at once instead of after its own six
    // seconds.
    drop->Spawn(box->transform().position());
    EXPECT_FALSE(volume->enabled());
    StepSeconds(5.9f);
    EXPECT_TRUE(drop->spawned);
    EXPECT_EQ(taken.count, 0);
    EXPECT_EQ(ActiveTokens(), 0);

    StepSeconds(0.2f);
    EXPECT_FALSE(drop->spawned);
    EXPECT_EQ(taken.count, 1);
    EXPECT_EQ(ActiveTokens(), 10);
}

}  // namespace
}  // namespace outpost
