// The order the base scene is made in, which the first frame's starts follow: the game and level
// managers come last among the active behaviours, because the game manager's start generates the
// first level, and that hands the player, the units manager and the cameras their level, so
// their own starts must have run.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/content_loader.h"
#include "content/content_registry.h"
#include "scene/scene_builder.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/world.h"
#include "support/game_statics.h"
#include "support/test_data_dir.h"
#include "scene/game_registry.h"

namespace outpost::scene {
namespace {

TEST(BaseSceneOrder, TheManagersAreMadeLastSoTheFirstLevelFollowsEveryOtherStart) {
    testing::ResetGameStatics();
    testing::TestDataDir data("outpost-scene-order");
    const content::ContentRegistry registry = scene::GameRows();
    content::LoadResult loaded = content::LoadContent(content::DefaultContentDir(), registry);
    ASSERT_TRUE(loaded.ok()) << loaded.errors[0].ToString();
    engine::World world;
    auto scene = BuildGameScene(world, loaded.content, registry);

    const std::vector<engine::GameObject*>& roots = world.allObjects();
    auto managers = [&] {
        return std::find_if(roots.begin(), roots.end(),
                            [](engine::GameObject* o) { return o && o->name() == "GameManager"; });
    };
    ASSERT_NE(managers(), roots.end());
    for (auto it = managers() + 1; it != roots.end(); ++it)
        EXPECT_EQ((*it)->GetComponentInChildren<engine::Behaviour>(false), nullptr)
            << (*it)->name() << " is made after the managers, so its start would follow the first level";
    EXPECT_FALSE(scene->levelManager->levelData) << "no level before the first frame";

    world.StepFrames(1);
    ASSERT_TRUE(scene->levelManager->levelData);
    const auto level = std::find(roots.begin(), roots.end(), &scene->levelManager->levelData->gameObject());
    EXPECT_GT(level, managers()) << "the level copy is made by the managers' start";
    testing::ResetGameStatics();
}

}  // namespace
}  // namespace outpost::scene
