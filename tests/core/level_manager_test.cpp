// The level cycle: generation order, completion and saving, restarts after death.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/level_manager.h"
#include "core/save_manager.h"
#include "core_test_support.h"

namespace outpost {
namespace {

using testing::BuildCoreScene;
using testing::CoreScene;
using testing::CoreTest;
using testing::MakeLevel;

// Runs the level cycle through completion, saving, loading and death, and checks which level copy
// stands in the scene and which index is on disk. Boot builds a scene with the given number of
// templates, named L0, L1 and so on, lets a test install hooks, and steps the frame that generates
// the first level. Tests then raise the global events or call the managers directly, and compare
// the live copy's name, GlobalVar::level and the decoded save file. Completion advances and saves
// the index; a later load or restart builds whatever level that index names.
class LevelManagerTest : public CoreTest {
  protected:
    // `hooks` stands in for the parts above the core, before the first frame generates a level.
    CoreScene Boot(int templates, const std::function<void(LevelManager&)>& hooks = {}) {
        std::vector<engine::TemplatePtr> levels;
        for (int i = 0; i < templates; ++i) levels.push_back(MakeLevel("L" + std::to_string(i)));
        CoreScene s = BuildCoreScene(*world, levels);
        if (hooks) hooks(*s.levelManager);
        world->StepFrames(1);
        return s;
    }
    // Unless exactly one copy is live, the result is a text with the count, so a missing or
    // doubled level fails a name comparison with a readable message.
    std::string CurrentLevelName(const CoreScene& s) {
        auto copies = s.LevelCopies(*world);
        return copies.size() == 1 ? copies[0]->name() : "(" + std::to_string(copies.size()) + " copies)";
    }
    // Decodes the file directly to see what was really written. The value -100 matches no level,
    // so an unreadable file cannot pass for a save of level 0.
    static std::int32_t SavedLevel() {
        auto data = SaveManager::DecodeSaveData(testing::ReadBytes(SaveManager::Path()), nullptr);
        return data ? data->lvl : -100;
    }
};

TEST_F(LevelManagerTest, CompletingEachOfThreeLevelsSavesTheNextAndWrapsToTheFirst) {
    CoreScene s = Boot(3);
    std::vector<std::int32_t> saved;
    std::vector<std::string> built{CurrentLevelName(s)};
    // Each round checks the save right after completion, before the next level is loaded. With
    // three templates the index goes 1, 2, then back to 0; built has one more entry because it
    // starts with the level made at boot.
    for (int i = 0; i < 3; ++i) {
        GlobalEventManager::LevelComplete();
        saved.push_back(SavedLevel());
        EXPECT_EQ(GlobalVar::level, saved.back());
        s.levelManager->LoadNextLevel();
        world->StepFrames(1);
        built.push_back(CurrentLevelName(s));
    }
    EXPECT_EQ(saved, (std::vector<std::int32_t>{1, 2, 0}));
    EXPECT_EQ(built, (std::vector<std::string>{"L0", "L1", "L2", "L0"}));
}

TEST_F(LevelManagerTest, WithOneTemplateCompletionSavesZeroAndBuildsItAgainFresh) {
    CoreScene s = Boot(1);
    engine::GameObject* first = s.LevelCopies(*world).at(0);
    first->FindChild("BulletEnv")->SetActive(false);  // played: the fire is out
    GlobalEventManager::LevelComplete();
    EXPECT_EQ(SavedLevel(), 0);
    s.levelManager->LoadNextLevel();
    world->StepFrames(1);
    auto copies = s.LevelCopies(*world);
    ASSERT_EQ(copies.size(), 1u);
    // Only the addresses are compared, as the first copy is gone after the frame. They cannot
    // coincide, because the new copy is made while the old one still exists.
    EXPECT_NE(copies[0], first);
    EXPECT_TRUE(copies[0]->FindChild("BulletEnv")->activeSelf());  // a fresh copy of the template
}

TEST_F(LevelManagerTest, AStoredIndexOutsideTheListStartsAtZeroWithAWarning) {
    SaveManager::SaveGameData({5});
    engine::LogCapture log;
    CoreScene s = Boot(3);
    EXPECT_EQ(GlobalVar::level, 0);
    EXPECT_EQ(CurrentLevelName(s), "L0");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text, "Saved level index 5 is outside the 3 level templates; starting at level 0");
    // The next completion saves the index that follows the level actually played.
    GlobalEventManager::LevelComplete();
    EXPECT_EQ(SavedLevel(), 1);
}

TEST_F(LevelManagerTest, GenerationRunsItsStepsInOrder) {
    std::vector<std::string> order;
    auto loadUnits = [&](LevelData& data) {
        order.push_back("units");
        EXPECT_TRUE(GlobalVar::BattleStart);
        // The copy just made, not the one being replaced.
        EXPECT_FALSE(data.gameObject().destroyRequested());
        EXPECT_NE(CameraController::instance->cmvcams[1]->Priority, 99);  // camera intro not yet begun
    };
    // Records the restart event in the same list as the units hook, which fixes their relative
    // order. It is created before Boot so that its listener is in place when the first frame
    // generates a level. Its priority check, together with the one in loadUnits, places the camera
    // intro between the two.
    struct Probe : engine::Behaviour {
        std::vector<std::string>* order = nullptr;
        void Start() override { GlobalEventManager::OnLevelRestart.AddListener(this, &Probe::Restarted); }
        void Restarted() {
            order->push_back("restart");
            EXPECT_EQ(CameraController::instance->cmvcams[1]->Priority, 99);
        }
    };
    auto* probe = world->CreateGameObject("probe")->AddComponent<Probe>();
    probe->order = &order;
    CoreScene s = Boot(2, [&](LevelManager& m) { m.loadUnits = loadUnits; });
    EXPECT_EQ(order, (std::vector<std::string>{"units", "restart"}));
    ASSERT_TRUE(s.levelManager->levelData);
    EXPECT_EQ(&s.levelManager->levelData->gameObject(), s.LevelCopies(*world).at(0));

    // The old copy goes at the end of the frame in which the new one is made.
    order.clear();
    // Cleared by hand so that the check in loadUnits proves that each generation sets it again,
    // not just the first.
    GlobalVar::BattleStart = false;
    s.cameras[1]->Priority = 10;  // as if the first intro had handed over
    s.levelManager->GenerateNewLevel();
    EXPECT_EQ(s.LevelCopies(*world).size(), 1u);  // the old one is marked for destruction
    int live = 0;
    // Counts the objects directly, since LevelCopies leaves out those already marked for
    // destruction. Right after generation this sees both copies, and one frame later only the new
    // one.
    for (engine::GameObject* o : world->allObjects()) live += o && o->GetComponent<LevelData>() != nullptr;
    EXPECT_EQ(live, 2);
    world->StepFrames(1);
    live = 0;
    for (engine::GameObject* o : world->allObjects()) live += o && o->GetComponent<LevelData>() != nullptr;
    EXPECT_EQ(live, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"units", "restart"}));
}

TEST_F(LevelManagerTest, DeathRebuildsTheSameLevelThreeSecondsLater) {
    int pointersOff = 0;
    CoreScene s = Boot(3, [&](LevelManager& m) { m.stopHelpIndicators = [&] { ++pointersOff; }; });
    engine::GameObject* before = s.LevelCopies(*world).at(0);
    GlobalVar::BattleStart = false;  // as the player's health does
    GlobalEventManager::PlayerDead();
    EXPECT_EQ(pointersOff, 1);
    // Three seconds are 180 frames. After 179 the old copy must still stand with the battle
    // stopped; two more frames pass the mark without depending on the exact one.
    world->StepFrames(179);
    EXPECT_EQ(s.LevelCopies(*world).at(0), before);
    EXPECT_FALSE(GlobalVar::BattleStart);
    world->StepFrames(2);
    ASSERT_EQ(s.LevelCopies(*world).size(), 1u);
    EXPECT_NE(s.LevelCopies(*world)[0], before);
    EXPECT_EQ(CurrentLevelName(s), "L0");
    EXPECT_TRUE(GlobalVar::BattleStart);
}

TEST_F(LevelManagerTest, DeathAfterTheLastEnemyBuildsTheNextLevel) {
    CoreScene s = Boot(3);
    // Completion has already moved the index to 1 when the death comes, so the delayed rebuild
    // makes L1 rather than repeating L0. The save stays at 1: dying does not advance it again.
    GlobalEventManager::LevelComplete();
    GlobalEventManager::PlayerDead();
    world->StepFrames(185);
    EXPECT_EQ(CurrentLevelName(s), "L1");
    EXPECT_EQ(SavedLevel(), 1);
}

TEST_F(LevelManagerTest, LoadNextLevelSwitchesThePointersOffFirst) {
    std::vector<std::string> order;
    CoreScene s = Boot(2, [&](LevelManager& m) {
        m.stopHelpIndicators = [&] { order.push_back("pointers off"); };
        m.loadUnits = [&](LevelData&) { order.push_back("units"); };
    });
    // Boot has already generated a level and filled the list, so it is emptied before the call
    // under test. No frame is stepped afterwards: both entries must come from within the call.
    order.clear();
    s.gameManager->LoadNextLevel();
    EXPECT_EQ(order, (std::vector<std::string>{"pointers off", "units"}));
}

TEST_F(LevelManagerTest, AFailedSaveIsOneErrorAndTheGameGoesOnAtTheAdvancedLevel) {
    CoreScene s = Boot(3);
    std::filesystem::create_directories(SaveManager::Path());  // nothing can replace a folder
    engine::LogCapture log;
    GlobalEventManager::LevelComplete();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(GlobalVar::level, 1);
    // The index in memory advances although nothing reached the disk, so the session carries on to
    // L1. The checks below also require that the folder is left as it was and no temporary file
    // stays behind.
    EXPECT_EQ(s.gameManager->saveData.lvl, 1);
    s.levelManager->LoadNextLevel();
    world->StepFrames(1);
    EXPECT_EQ(CurrentLevelName(s), "L1");
    EXPECT_TRUE(std::filesystem::is_directory(SaveManager::Path()));
    EXPECT_FALSE(std::filesystem::exists(SaveManager::TempPath()));
}

TEST_F(LevelManagerTest, AnEmptyLevelListIsReportedNotACrash) {
    engine::LogCapture log;
    CoreScene s = Boot(0);
    EXPECT_FALSE(s.levelManager->levelData);
    // Counted before completion is raised, so the single line comes from the boot alone.
    // Completing with no templates must leave the index at 0, as there is no next level to name.
    EXPECT_EQ(log.lines().size(), 1u);
    GlobalEventManager::LevelComplete();
    EXPECT_EQ(GlobalVar::level, 0);
}

}  // namespace
}  // namespace outpost
