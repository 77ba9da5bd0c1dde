// The supply drop across a level restart: a drop taken away before it could be collected gets its
// volume back when its six seconds end, and the next drop still waits its own six seconds.
#include <gtest/gtest.h>

#include "buildings/buildings_test_support.h"
#include "buildings/drop_box_trigger.h"

namespace outpost {
namespace {

class SupplyDropTest : public testing::BuildingSceneTest {
protected:
    SupplyDropTest() {
        box = world->CreateGameObject("DropBox");
        box->setLayer(testing::kBuildingLayer);
        volume = box->AddComponent<engine::BoxCollider>();
        volume->setIsTrigger(true);
        volume->size = engine::Vector3(2.0f, 2.0f, 2.0f);
        volume->center = engine::Vector3(0.0f, 1.0f, 0.0f);
        volume->setEnabled(false);
        drop = box->AddComponent<DropBoxTrigger>();
        drop->dropBoxGO = box;
        drop->boxCollider = volume;
        drop->helpIcon = world->CreateGameObject("DropIcon", &box->transform())->AddComponent<HelpIcon>();
        box->SetActive(false);
        units->dropBoxTrigger = drop;
        world->StepFrames(1);
    }

    engine::GameObject* box = nullptr;
    engine::BoxCollider* volume = nullptr;
    DropBoxTrigger* drop = nullptr;
};

TEST_F(SupplyDropTest, TheDropAfterARestartedOneStillWaitsSixSeconds) {
    testing::EventCounter taken(GlobalEventManager::OnPlayerTakeDrop);
    drop->Spawn(engine::Vector3(6.0f, 0.0f, 12.0f));
    StepSeconds(2.0f);
    drop->Restart();  // the level is generated again
    StepSeconds(4.5f);
    ASSERT_TRUE(volume->enabled());  // the first drop's switch-on is not cancelled

    // The next level's first drop lands where the player stands.
    const engine::Vector3 at(-4.0f, 0.0f, 14.0f);
    player.controller->transform().setPosition(at);
    drop->Spawn(at);
    EXPECT_FALSE(volume->enabled());
    StepSeconds(5.9f);
    EXPECT_TRUE(drop->spawned);
    EXPECT_EQ(taken.count, 0);
    EXPECT_EQ(ActiveTokens(), 0);

    StepSeconds(0.2f);
    EXPECT_FALSE(drop->spawned);
    EXPECT_EQ(taken.count, 1);
}

}  // namespace
}  // namespace outpost
