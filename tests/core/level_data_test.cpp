// The level object: marker positions for the units manager, fire off on completion, and its
// listener skipped once the copy has been replaced.
#include <vector>

#include "core/level_data.h"
#include "core_test_support.h"

namespace outpost {
namespace {

using testing::BuildCoreScene;
using testing::CoreTest;
using testing::MakeLevel;
using LevelDataTest = CoreTest;

struct DisableCounter : engine::Behaviour {
    int* disabled = nullptr;
    void OnDisable() override { ++*disabled; }
};

TEST_F(LevelDataTest, PositionsAreTheMarkersWorldPositionsNow) {
    auto level = MakeLevel("L", {{1.0f, 0.0f, 30.0f}, {-2.0f, 0.0f, 31.0f}, {0.0f, 0.0f, 35.0f}});
    engine::GameObject* copy = world->Instantiate(*level);
    auto* data = copy->GetComponent<LevelData>();
    copy->transform().setPosition({10.0f, 0.0f, 0.0f});  // markers move with the level
    const std::vector<engine::Vector3> want{{11.0f, 0.0f, 30.0f}, {8.0f, 0.0f, 31.0f}, {10.0f, 0.0f, 35.0f}};
    EXPECT_EQ(data->GetSoldierPositions(), want);
    EXPECT_TRUE(data->GetMortarPositions().empty());
    EXPECT_TRUE(data->GetDropPositions().empty());
    EXPECT_EQ(&data->GetEnemySoldiers(), &data->enemySoldiers);  // the field itself
}

TEST_F(LevelDataTest, CompletionPutsTheFireOutOnlyOnTheCurrentCopy) {
    int disabledFirst = 0, disabledSecond = 0;
    auto s = BuildCoreScene(*world, {MakeLevel("L0")});
    world->StepFrames(1);
    auto watch = [&](int* counter) {
        engine::GameObject* env = s.LevelCopies(*world).at(0)->FindChild("BulletEnv");
        env->AddComponent<DisableCounter>()->disabled = counter;
        return engine::Ref<engine::GameObject>(env);
    };
    auto firstEnv = watch(&disabledFirst);
    world->StepFrames(1);
    s.levelManager->LoadNextLevel();  // the second generation replaces the first copy
    world->StepFrames(2);
    auto secondEnv = watch(&disabledSecond);
    EXPECT_FALSE(firstEnv);
    EXPECT_EQ(disabledFirst, 1);  // its destruction, nothing else
    // Level manager, then the first and the second copy's LevelData.
    EXPECT_EQ(GlobalEventManager::OnLevelComplete.listenerCount(), 3u);

    GlobalEventManager::LevelComplete();
    ASSERT_TRUE(secondEnv);
    EXPECT_FALSE(secondEnv->activeSelf());
    EXPECT_EQ(disabledSecond, 1);
    EXPECT_EQ(disabledFirst, 1);
}

TEST_F(LevelDataTest, ALevelWithoutFireCompletesQuietly) {
    auto* data = world->CreateGameObject("L")->AddComponent<LevelData>();
    engine::LogCapture log;
    data->CompleteLevel();
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace outpost
