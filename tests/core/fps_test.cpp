// Developer keys.
#include <string>
#include <vector>

#include "core/fps.h"
#include "core/game_manager.h"
#include "core/save_manager.h"
#include "core_test_support.h"
#include "platform/input.h"
#include "platform/time.h"

namespace outpost {
namespace {

// Presses the developer keys through a scripted input and checks what the FPS component does with
// them: screenshots, time scale and stored preferences. SetUp routes input and the screenshot hook
// into the fixture and steps one frame, so the component is running before the first press. Each
// test then calls Press, which queues keys and steps a single frame, and reads the outcome from
// captured paths, the log or engine state. TearDown clears the hook because it holds a pointer to
// the fixture.
class FPSTest : public testing::CoreTest {
  protected:
    void SetUp() override {
        world->SetInputSource(&input);
        fps = world->CreateGameObject("FPS")->AddComponent<FPS>();
        engine::ScreenCapture::SetHook([this](const std::string& path) {
            captured.push_back(path);
            return true;
        });
        world->StepFrames(1);
    }
    void TearDown() override { engine::ScreenCapture::SetHook(nullptr); }
    void Press(std::vector<engine::KeyCode> keys) {
        input.pressNext = std::move(keys);
        world->StepFrames(1);
    }
    engine::ManualInput input;
    FPS* fps = nullptr;
    std::vector<std::string> captured;
};

TEST_F(FPSTest, QTakesNumberedScreenshots) {
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) Press({engine::KeyCode::Q});
    world->StepFrames(2);  // held or not, no key went down: nothing more
    EXPECT_EQ(captured, (std::vector<std::string>{DataDir() + "/screen_0.png", DataDir() + "/screen_1.png",
                                                  DataDir() + "/screen_2.png"}));
    EXPECT_EQ(fps->number, 3);
    EXPECT_EQ(log.CountOf("SCREEEEEN"), 3u);
}

// At 60 frames a second, 30 frames use up half of the one-second delay. The 120 frozen frames
// would be more than enough to finish it if the delay ignored the time scale. After E, 35 frames
// cover the remaining 30 with a few to spare.
TEST_F(FPSTest, WFreezesAndEResumesDelayedCalls) {
    auto* gm = world->CreateGameObject("GameManager")->AddComponent<GameManager>();
    int calls = 0;
    gm->DelayMethod([&] { ++calls; }, 1.0f);
    world->StepFrames(30);
    engine::LogCapture log;
    Press({engine::KeyCode::W});
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    world->StepFrames(120);
    EXPECT_EQ(calls, 0);
    Press({engine::KeyCode::E});
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    world->StepFrames(35);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.CountOf("timeScale 0"), 1u);
    EXPECT_EQ(log.CountOf("timeScale 1"), 1u);
}

TEST_F(FPSTest, RWipesThePreferencesButNotTheSaveFile) {
    engine::PlayerPrefs::SetInt("music", 1);
    ASSERT_TRUE(SaveManager::SaveGameData({2}));
    engine::LogCapture log;
    Press({engine::KeyCode::R});
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("music"));
    EXPECT_EQ(SaveManager::LoadGameData().lvl, 2);
    EXPECT_EQ(log.CountOf("DELETE SAVE"), 1u);
}

// The keys are queued as E, W, Q but the log shows Q, W, E: the order is that of the component's
// own checks, not of the input list. E therefore acts last and time ends up running.
TEST_F(FPSTest, KeysOfOneFrameAreAllHandledInOrder) {
    engine::LogCapture log;
    Press({engine::KeyCode::E, engine::KeyCode::W, engine::KeyCode::Q});
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].text, "SCREEEEEN");
    EXPECT_EQ(log.lines()[1].text, "timeScale 0");
    EXPECT_EQ(log.lines()[2].text, "timeScale 1");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace outpost
