// The level intro: camera priorities and the moment the player gets control.
#include <optional>

#include "core/camera_controller.h"
#include "core_test_support.h"
#include "platform/time.h"

namespace outpost {
namespace {

using testing::BuildCoreScene;
using testing::CoreScene;
using testing::CoreTest;
using testing::MakeLevel;

class CameraControllerTest : public CoreTest {
  protected:
    void SetUp() override {
        scene = BuildCoreScene(*world, {MakeLevel("L0")});
        cams = scene.cameraController;
    }
    // Steps frames until the player has control; the game time of that frame, or none.
    std::optional<double> StepUntilControl(double maxSeconds) {
        const double end = engine::Time::timeAsDouble() + maxSeconds;
        while (engine::Time::timeAsDouble() < end) {
            world->StepFrames(1);
            if (scene.player->canControl) return engine::Time::timeAsDouble();
        }
        return std::nullopt;
    }
    CoreScene scene;
    CameraController* cams = nullptr;
};

TEST_F(CameraControllerTest, ChosenCameraGetsNinetyNineOthersTheirIndex) {
    auto* third = world->CreateGameObject("Extra")->AddComponent<engine::VirtualCamera>();
    cams->cmvcams.emplace_back(third);
    struct Case {
        CameraName name;
        int want[3];
    };
    for (const Case& c : {Case{CameraName::Player, {99, 1, 2}}, Case{CameraName::Flying, {0, 99, 2}}}) {
        cams->SetCameraPriority(c.name);
        EXPECT_EQ(scene.cameras[0]->Priority, c.want[0]);
        EXPECT_EQ(scene.cameras[1]->Priority, c.want[1]);
        EXPECT_EQ(third->Priority, c.want[2]);
    }
}

TEST_F(CameraControllerTest, IntroFliesFirstThenHandsOverAndGivesControlAfterSixSeconds) {
    EXPECT_EQ(CameraController::instance, cams);
    scene.flyingPoint->setPosition({3.0f, 3.0f, 3.0f});
    world->StepFrames(1);  // start: the first level and its intro
    const double generatedAt = engine::Time::timeAsDouble();
    EXPECT_EQ(scene.flyingPoint->position(), engine::Vector3(0.0f, 0.0f, 45.0f));
    EXPECT_EQ(scene.cameras[1]->Priority, 99);
    EXPECT_EQ(scene.cameras[0]->Priority, 0);
    EXPECT_FALSE(scene.player->canControl);

    world->StepFrames(8);  // a little over 0.1 s
    EXPECT_EQ(scene.cameras[0]->Priority, 99);
    EXPECT_EQ(scene.cameras[1]->Priority, 1);

    world->StepFrames(60 * 5 - 9);  // 5 s after the generation
    EXPECT_FALSE(scene.player->canControl);
    const auto controlAt = StepUntilControl(2.0);
    ASSERT_TRUE(controlAt.has_value());
    // Each wait ends on the first frame after its time, so a frame or two after 6 s.
    EXPECT_GE(*controlAt - generatedAt, 6.0 - 1e-6);
    EXPECT_LE(*controlAt - generatedAt, 6.0 + 2.0 / 60.0 + 1e-6);
}

TEST_F(CameraControllerTest, AnEarlierIntroStillGivesControlWhenALevelIsRegeneratedDuringIt) {
    world->StepFrames(1);
    const double firstAt = engine::Time::timeAsDouble();
    world->StepFrames(180);
    scene.levelManager->GenerateNewLevel();  // second intro, 3 s into the first
    const auto controlAt = StepUntilControl(4.0);
    ASSERT_TRUE(controlAt.has_value());
    EXPECT_LT(*controlAt - firstAt, 6.1);  // the first intro's last step, not the second's
}

TEST_F(CameraControllerTest, GenerationTakesControlAwayUntilTheIntroEnds) {
    world->StepFrames(1);
    ASSERT_TRUE(StepUntilControl(7.0).has_value());
    scene.levelManager->LoadNextLevel();
    EXPECT_FALSE(scene.player->canControl);
    EXPECT_EQ(scene.cameras[1]->Priority, 99);
    EXPECT_TRUE(StepUntilControl(7.0).has_value());
}

TEST_F(CameraControllerTest, SetPositionPlacesTheNamedCamera) {
    const engine::Quaternion turn = engine::Euler({10.0f, 20.0f, 0.0f});
    cams->SetPosition(CameraName::Flying, {1.0f, 2.0f, 3.0f}, turn);
    EXPECT_EQ(scene.cameras[1]->transform().position(), engine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(std::abs(glm::dot(scene.cameras[1]->transform().rotation(), turn)), 1.0f, 1e-5f);
    EXPECT_EQ(scene.cameras[0]->transform().position(), engine::Vector3(0.0f));
}

}  // namespace
}  // namespace outpost
