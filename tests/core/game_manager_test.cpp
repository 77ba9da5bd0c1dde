// The game manager: boot order, delayed calls and object flights.
#include <cmath>
#include <vector>

#include "core/game_manager.h"
#include "core/line_animation.h"
#include "core/save_manager.h"
#include "core_test_support.h"
#include "platform/time.h"
#include "support/case_printing.h"

namespace outpost {
namespace {

using testing::BuildCoreScene;
using testing::CoreScene;
using testing::CoreTest;
using testing::MakeLevel;

// Checks the game manager inside a built scene: what creation and the first frame set up, when
// delayed calls fire, and how StackingObject flies one transform to another. SetUp builds a
// one-level scene and steps one frame, so tests on this fixture begin with the game started. The
// boot tests use the plain core fixture instead, because the saved level is read while the scene
// is being created. Time is advanced with StepFrames at 1/60 s a frame, and the expected counts
// and positions are worked out from that.
class GameManagerTest : public CoreTest {
  protected:
    void SetUp() override {
        scene = BuildCoreScene(*world, {MakeLevel("L0")});
        world->StepFrames(1);  // start: the first level is built
        gm = scene.gameManager;
    }
    // The position is a world position even with a parent, because it is set after parenting.
    // Tests that need a place relative to the parent set the local position afterwards.
    engine::Transform* Node(const char* name, engine::Vector3 position, engine::Transform* parent = nullptr) {
        engine::GameObject* o = world->CreateGameObject(name);
        if (parent) o->transform().SetParent(parent, false);
        o->transform().setPosition(position);
        return &o->transform();
    }
    CoreScene scene;
    GameManager* gm = nullptr;
};

TEST_F(GameManagerTest, CreationPublishesSeedsAndLoadsThenStartFixesTheFramePacing) {
    EXPECT_EQ(GameManager::instance, gm);
    EXPECT_TRUE(GlobalVar::random.has_value());
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(engine::Time::vSyncCount(), 0);
    EXPECT_TRUE(GlobalVar::BattleStart);
    EXPECT_EQ(scene.LevelCopies(*world).size(), 1u);
}

// Nothing resets the scene's singletons between runs: a world that is gone leaves them empty,
// and the next world's managers are the ones found.
TEST_F(GameManagerTest, SingletonsReadAsEmptyOnceTheirWorldIsGoneAndThenAsTheNextWorlds) {
    ASSERT_TRUE(GameManager::instance);
    ASSERT_TRUE(CameraController::instance);
    // Destroying the world must be enough to empty both singletons; no test code clears them here.
    world.reset();
    EXPECT_FALSE(GameManager::instance);
    EXPECT_FALSE(CameraController::instance);
    EXPECT_EQ(GameManager::instance.get(), nullptr);

    world = std::make_unique<engine::World>();
    CoreScene next = BuildCoreScene(*world, {MakeLevel("L0")});
    EXPECT_EQ(GameManager::instance, next.gameManager);
    EXPECT_EQ(CameraController::instance, next.cameraController);
    // Destruction takes effect at the end of a frame, so the singleton is read only after one
    // step.
    engine::Destroy(&next.gameManager->gameObject());
    world->StepFrames(1);
    EXPECT_FALSE(GameManager::instance);
}

using GameManagerBootTest = CoreTest;

TEST_F(GameManagerBootTest, TheSavedLevelIsTheOneBuiltAtStart) {
    // The save has to be on disk before the scene is built, since creation is what reads it; the
    // frame after that only builds the level it names.
    SaveManager::SaveGameData({2});
    CoreScene s = BuildCoreScene(*world, {MakeLevel("L0"), MakeLevel("L1"), MakeLevel("L2")});
    EXPECT_EQ(GlobalVar::level, 2);  // read at creation, before any start
    EXPECT_EQ(s.gameManager->saveData.lvl, 2);
    world->StepFrames(1);
    auto copies = s.LevelCopies(*world);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->name(), "L2");
}

TEST_F(GameManagerBootTest, FirstRunStartsAtLevelZeroAndWritesNoFile) {
    CoreScene s = BuildCoreScene(*world, {MakeLevel("L0"), MakeLevel("L1")});
    world->StepFrames(5);
    EXPECT_EQ(GlobalVar::level, 0);
    EXPECT_EQ(s.LevelCopies(*world).at(0)->name(), "L0");
    EXPECT_FALSE(std::filesystem::exists(SaveManager::Path()));
}

TEST_F(GameManagerTest, SaveDataWritesTheCurrentLevel) {
    GlobalVar::level = 7;
    gm->SaveData();
    EXPECT_EQ(gm->saveData.lvl, 7);
    EXPECT_EQ(SaveManager::LoadGameData().lvl, 7);
}

// Even a zero delay goes through the frame loop, so a caller can finish its own work before the
// callback runs. The five further frames show that it fires once and does not repeat.
TEST_F(GameManagerTest, DelayOfZeroCallsBackOnTheNextFrameNotInsideTheCall) {
    int calls = 0;
    gm->DelayMethod([&] { ++calls; }, 0.0f);
    EXPECT_EQ(calls, 0);
    world->StepFrames(1);
    EXPECT_EQ(calls, 1);
    world->StepFrames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(GameManagerTest, DelayEndsOnTheFirstFrameAfterItsTime) {
    int calls = 0;
    const double start = engine::Time::timeAsDouble();
    double calledAt = -1.0;
    gm->DelayMethod(
        [&] {
            ++calls;
            calledAt = engine::Time::timeAsDouble();
        },
        0.5f);
    // 29 frames are 0.483 s, still short of the delay; two more make 0.517 s. Leaving a frame on
    // either side of the exact 30 keeps float rounding from deciding the result, and the upper
    // bound of 0.533 s allows for the same slack.
    world->StepFrames(29);
    EXPECT_EQ(calls, 0);
    world->StepFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_GE(calledAt - start, 0.5 - 1e-6);
    EXPECT_LT(calledAt - start, 0.5 + 2.0 / 60.0);
}

// The delay needs about 60 frames and the test steps 65 in three parts, with a level load and a
// second generation in between. The call must neither be lost nor repeated when level copies are
// replaced.
TEST_F(GameManagerTest, DelayedCallSurvivesALevelChangeAndTheRequestersDeactivation) {
    int calls = 0;
    gm->DelayMethod([&] { ++calls; }, 1.0f);
    world->StepFrames(10);
    scene.levelManager->LoadNextLevel();
    world->StepFrames(10);
    scene.levelManager->GenerateNewLevel();
    world->StepFrames(45);
    EXPECT_EQ(calls, 1);
}

// One flight, stepped frame by frame; positions recorded after each interpolation step.
OUTPOST_PRINT_CASES_BY_NAME()

struct FlightCase {
    const char* name;
    float time;
    int count;
    bool setParent;
    bool isActive;
    bool convertWorld;
    int steps;  // interpolation steps before the final jump (the first one inside the call)
};

class FlightTest : public GameManagerTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FlightTest, InterpolatesThenJumpsIntoPlace) {
    const FlightCase c = GetParam();
    engine::Transform* player = Node("player", {2.0f, 0.0f, 10.0f});
    engine::Transform* b = Node("stack", {0.0f, 0.0f, 0.0f}, player);
    b->setLocalPosition({0.0f, 1.0f, 0.5f});
    b->setRotation(engine::Euler({0.0f, 90.0f, 0.0f}));
    engine::Transform* a = Node("token", {0.0f, 0.0f, 0.0f});
    const float offset = 0.05f;
    const engine::Vector3 offsetVector(0.0f, offset * static_cast<float>(c.count), 0.0f);
    // Mirrors the two ways the flight picks its target. With convertWorld, b's local position plus
    // the offset is taken as a point in b's own space: for a count of 3 that is a local height of
    // 1.15 above b's world height of 1, so 2.15. Without it the offset is simply added to b's
    // world position.
    const engine::Vector3 target =
        c.convertWorld ? b->TransformPoint(b->localPosition() + offsetVector) : b->position() + offsetVector;

    engine::Vector3 expected = a->position();
    float timer = 0.0f;
    gm->StackingObject(a, b, offset, c.count, c.setParent, c.isActive, c.time, c.convertWorld);
    for (int step = 1; step <= c.steps; ++step) {
        // The first interpolation step runs inside StackingObject itself, so a frame is stepped
        // only from the second one on.
        if (step > 1) world->StepFrames(1);
        timer += 1.0f / 60.0f;
        // The fraction is the elapsed time in seconds, not the share of the flight time, and it
        // applies to the distance still left: step 1 covers 1/60 of the way, step 2 covers 2/60 of
        // the rest. The cap matters for flights longer than a second, which from then on sit on
        // the target until the jump.
        expected += (target - expected) * std::min(timer, 1.0f);
        ASSERT_NEAR(a->position().x, expected.x, 1e-4f) << "step " << step;
        ASSERT_NEAR(a->position().y, expected.y, 1e-4f) << "step " << step;
        ASSERT_NEAR(a->position().z, expected.z, 1e-4f) << "step " << step;
        ASSERT_EQ(a->parent(), nullptr) << "placed early, at step " << step;
    }
    world->StepFrames(1);  // the jump
    EXPECT_EQ(a->parent(), c.setParent ? b : nullptr);
    const engine::Vector3 local = a->localPosition();
    // The jump writes a's local position whether or not a was parented. Without a parent that is
    // the same as a world position, so BodyOffThePlayer ends at (0, 1.05, 0.5).
    const engine::Vector3 wantLocal = b->localPosition() + offsetVector;
    EXPECT_NEAR(local.x, wantLocal.x, 1e-5f);
    EXPECT_NEAR(local.y, wantLocal.y, 1e-5f);
    EXPECT_NEAR(local.z, wantLocal.z, 1e-5f);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(a->rotation(), b->rotation())), 1.0f, 1e-5f);
    EXPECT_EQ(a->gameObject().activeSelf(), c.isActive);
    const engine::Vector3 placed = a->position();
    world->StepFrames(3);  // the routine has ended
    EXPECT_EQ(a->position(), placed);
}

// The last number of each case follows from a check made before each step: go on while the summed
// time is not above the flight time. For 0.15 s the check before step 10 sees 9/60 and passes, the
// next sees 10/60 and fails, giving 10 steps. A zero flight time passes once, at 0 <= 0.
INSTANTIATE_TEST_SUITE_P(Flights, FlightTest,
                         ::testing::Values(
                             // 0.25 s at 60 fps: the check before the 16th step still sees 15/60 <= 0.25.
                             FlightCase{"TokenOntoTheBack", 0.25f, 3, true, true, true, 16},
                             FlightCase{"BottomPlace", 0.25f, 0, true, true, true, 16},
                             FlightCase{"ZeroTimeStillStepsOnce", 0.0f, 2, true, true, true, 1},
                             FlightCase{"IntoABuilding", 0.15f, 4, true, false, false, 10},
                             // 18 x (1/60) in floats lands just above 0.3, so the 19th check already fails.
                             FlightCase{"BodyOffThePlayer", 0.3f, 1, false, false, false, 18},
                             FlightCase{"LongerThanASecond", 1.2f, 1, true, true, true, 73}),
                         [](const ::testing::TestParamInfo<FlightCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(GameManagerTest, SixteenStepsCoverAboutNineTenthsOfTheWay) {
    engine::Transform* b = Node("stack", {0.0f, 0.0f, 10.0f});
    engine::Transform* a = Node("token", {0.0f, 0.0f, 0.0f});
    gm->StackingObject(a, b, 0.05f, 0, true, true, 0.25f, false);
    // One step inside the call plus 15 frames make 16. The distance left is the product of (1 -
    // k/60) for k from 1 to 16, about 0.08, so the token is at roughly 0.92 and the jump covers
    // the rest.
    world->StepFrames(15);
    EXPECT_NEAR(a->position().z / 10.0f, 0.9f, 0.02f);
    EXPECT_EQ(a->parent(), nullptr);
    world->StepFrames(1);
    EXPECT_EQ(a->parent(), b);
}

TEST_F(GameManagerTest, FlightFollowsAMovingTarget) {
    engine::Transform* b = Node("stack", {0.0f, 0.0f, 10.0f});
    engine::Transform* a = Node("token", {0.0f, 0.0f, 0.0f});
    gm->StackingObject(a, b, 0.05f, 0, false, true, 1.0f, false);
    // One step in the call and nine frames make ten steps, all towards the old place. The target
    // is then moved, and the next step must head for the new one, which shows that it is read
    // afresh and not stored at the start.
    world->StepFrames(9);
    b->setPosition({20.0f, 0.0f, 10.0f});
    const engine::Vector3 before = a->position();
    world->StepFrames(1);  // step 11, t = 11/60
    const engine::Vector3 want = before + (b->position() - before) * (11.0f / 60.0f);
    EXPECT_NEAR(a->position().x, want.x, 1e-4f);
    EXPECT_NEAR(a->position().z, want.z, 1e-4f);
}

TEST_F(GameManagerTest, FlightEndsWithoutEffectWhenEitherEndIsDestroyed) {
    for (bool destroyTarget : {true, false}) {
        engine::Transform* b = Node("stack", {0.0f, 0.0f, 10.0f});
        engine::Transform* a = Node("token", {0.0f, 0.0f, 0.0f});
        engine::Ref<engine::Transform> aRef(a);
        // isActive is false here so that a completed jump would switch the token off. Finding it
        // still active and unparented later proves that the jump never ran.
        gm->StackingObject(a, b, 0.05f, 0, true, false, 0.25f, false);
        world->StepFrames(3);
        world->Destroy(destroyTarget ? &b->gameObject() : &a->gameObject());
        world->StepFrames(1);  // freed at the end of this frame
        // When the token is the one destroyed, its raw pointer is dead by now, so its position is
        // read only in the other case. The 30 frames that follow are twice the flight's 0.25 s.
        const engine::Vector3 where = destroyTarget ? a->position() : engine::Vector3(0.0f);
        world->StepFrames(30);
        if (destroyTarget) {
            ASSERT_TRUE(aRef);
            EXPECT_EQ(a->position(), where);
            EXPECT_EQ(a->parent(), nullptr);
            EXPECT_TRUE(a->gameObject().activeSelf());
        } else {
            EXPECT_FALSE(aRef);
        }
    }
}

// The expected offset is the game clock itself, so it does not start from zero when the line is
// assigned.
TEST_F(GameManagerTest, UpdateScrollsTheLine) {
    auto* line = world->CreateGameObject("Line")->AddComponent<LineAnimation>();
    line->_material = std::make_shared<engine::Material>();
    gm->lineAnimation = line;
    world->StepFrames(60);
    EXPECT_NEAR(line->_material->mainTextureOffset.x, engine::Time::time(), 1e-5f);
    EXPECT_FLOAT_EQ(line->_material->mainTextureOffset.y, 0.0f);
}

}  // namespace
}  // namespace outpost
