// The main camera's projection to screen pixels, and the brain that blends between virtual cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <ostream>

#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "support/case_printing.h"

using namespace engine;

namespace {

// Tests change the screen size; put it back for whoever runs next.
class CameraOnScreen : public ::testing::Test {
  protected:
    // The size is static state shared by all tests in the process. The pixel values expected below
    // are worked out for 1920 x 1080, so it is set before each test.
    void SetUp() override {
        w_ = Screen::width();
        h_ = Screen::height();
        Screen::SetSize(1920, 1080);
    }
    void TearDown() override { Screen::SetSize(w_, h_); }

  private:
    int w_ = 0, h_ = 0;
};

// The camera belongs to its object in the world, so the pointer is good until that object or the
// world goes. Every camera made here has the same object name, so a test that needs to tell two
// apart must keep the pointers.
Camera* MakeCamera(World& world, Vector3 position, Quaternion rotation, float fov = 60.0f) {
    GameObject* o = world.CreateGameObject("Main Camera");
    o->transform().setPosition(position);
    o->transform().setRotation(rotation);
    auto* cam = o->AddComponent<Camera>();
    cam->fieldOfView = fov;
    return cam;
}

// Compares each axis on its own, so tol is a bound per component and not on the distance. A
// failure is reported at these lines rather than at the caller's.
void ExpectNear(Vector3 actual, Vector3 expected, float tol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

}  // namespace

// ---- Projection ---------------------------------------------------------------------------------

OUTPOST_PRINT_CASES_BY_NAME()

struct ProjectionCase {
    // Free text: this suite gives no name generator, so spaces and commas are allowed here.
    const char* name;
    Vector3 world;
    Vector3 screen;  // pixels, origin bottom-left; z the depth
};

// Takes the parameter through WithParamInterface because CameraOnScreen already derives from Test;
// TestWithParam would bring in a second Test base.
class Projection : public CameraOnScreen, public ::testing::WithParamInterface<ProjectionCase> {};

// A camera at the origin looking along +z, vertical field of view 60 degrees, on 1920 x 1080:
// at depth d the screen spans +-d tan 30 vertically and 16/9 of that horizontally.
TEST_P(Projection, WorldPointToScreenPixels) {
    const ProjectionCase c = GetParam();
    World world;
    Camera* cam = MakeCamera(world, Vector3(0.0f), Identity());
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.01f);
}

// About 0.577. At depth 5 the half height is 5 kT, so a point at 2.5 kT lies halfway from the
// centre to the top: 540 + 0.5 * 540 = 810. Twice the half width gives 960 + 2 * 960 = 2880, as
// points off the screen are not clamped. Dividing by a negative depth turns both signs round,
// which sends the upper right point behind the camera to (0, 0).
const float kT = std::tan(glm::radians(30.0f));  // half height at depth 1
INSTANTIATE_TEST_SUITE_P(
    Table, Projection,
    ::testing::Values(ProjectionCase{"centre", {0, 0, 10}, {960, 540, 10}},
                      ProjectionCase{"top edge", {0, 10 * kT, 10}, {960, 1080, 10}},
                      ProjectionCase{"bottom-left corner", {-10 * kT * 16 / 9, -10 * kT, 10}, {0, 0, 10}},
                      ProjectionCase{"right of the screen", {20 * kT * 16 / 9, 0, 10}, {2880, 540, 10}},
                      ProjectionCase{"a quarter up, half as deep", {0, 2.5f * kT, 5}, {960, 810, 5}},
                      // Behind the camera the point goes through the centre: mirrored, negative depth.
                      ProjectionCase{"behind, upper right", {10 * kT * 16 / 9, 10 * kT, -10}, {0, 0, -10}},
                      ProjectionCase{"behind, straight", {0, 0, -3}, {960, 540, -3}}));

TEST_F(CameraOnScreen, ProjectionFollowsTheCameraPoseAndTheScreenSize) {
    World world;
    // Looking along +x from (0, 2, 0): +x is straight ahead, -z is to the right.
    Camera* cam = MakeCamera(world, {0, 2, 0}, LookRotation({1, 0, 0}));
    ExpectNear(cam->WorldToScreenPoint({10, 2, 0}), {960, 540, 10}, 0.01f);
    EXPECT_GT(cam->WorldToScreenPoint({10, 2, -1}).x, 960.0f);
    EXPECT_GT(cam->WorldToScreenPoint({10, 3, 0}).y, 540.0f);
    // Straight behind, the point still falls on the centre; only the sign of the depth tells it
    // from one in front.
    ExpectNear(cam->WorldToScreenPoint({-4, 2, 0}), {960, 540, -4}, 0.01f);

    // Changed after the camera was made, so the projection has to read the size at each call
    // rather than keep it.
    Screen::SetSize(720, 1280);
    ExpectNear(cam->WorldToScreenPoint({10, 2, 0}), {360, 640, 10}, 0.01f);
}

// The renderer draws with the matrices; a point must land where WorldToScreenPoint says.
TEST_F(CameraOnScreen, MatricesAgreeWithTheProjection) {
    World world;
    // Aimed at (0, 0, 5), the first point checked, which therefore lies at the centre. The field
    // of view differs from MakeCamera's 60, so both paths must really read it from the camera.
    Camera* cam = MakeCamera(world, {3, 14, -9}, LookRotation(Vector3(0, 0, 5) - Vector3(3, 14, -9)), 50.0f);
    // Matrices act on column vectors, so the view is applied first and the projection second. The
    // aspect has to match the screen size set by the fixture, or x would disagree.
    const Matrix4 vp = cam->ProjectionMatrix(1920.0f / 1080.0f) * cam->ViewMatrix();
    for (Vector3 p : {Vector3(0, 0, 5), Vector3(4, 1, 8), Vector3(-6, 0, 20), Vector3(2, 5, 1)}) {
        Vector4 clip = vp * Vector4(p, 1.0f);
        // The perspective divide. It leaves the visible range at -1 to 1 on each axis, which the
        // lines below map to pixels.
        Vector3 ndc = Vector3(clip) / clip.w;
        Vector3 s = cam->WorldToScreenPoint(p);
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 1920, s.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 1080, s.y, 0.05f);
        EXPECT_NEAR(clip.w, s.z, 1e-3f);  // the eye depth
        // Depth within -1 to 1 puts the point between the near and far planes, so it would not be
        // cut away when drawn.
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST_F(CameraOnScreen, PointInTheCamerasPlaneStaysFinite) {
    World world;
    Camera* cam = MakeCamera(world, Vector3(0.0f), Identity());
    // The depth here is exactly 0, so a plain perspective divide would give infinity. No
    // particular x or y is expected, only finite ones.
    Vector3 s = cam->WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(s.x));
    EXPECT_TRUE(std::isfinite(s.y));
    EXPECT_FLOAT_EQ(s.z, 0.0f);
}

// ---- Main camera --------------------------------------------------------------------------------

TEST(MainCamera, IsTheFirstMadeUnlessAnotherIsTagged) {
    {
        World world;
        EXPECT_EQ(Camera::main(), nullptr);
        Camera* a = MakeCamera(world, Vector3(0.0f), Identity());
        Camera* b = MakeCamera(world, Vector3(1.0f), Identity());
        // Both objects bear the same name, so it is the order of making that decides here, until
        // MakeMain overrides it.
        EXPECT_EQ(Camera::main(), a);
        b->MakeMain();
        EXPECT_EQ(Camera::main(), b);
        world.Destroy(&b->gameObject());
        // The step lets the destruction take effect; after it the choice falls back to the first
        // camera.
        world.StepFrames(1);
        EXPECT_EQ(Camera::main(), a);
    }
    // A world made after another one knows none of its cameras.
    World next;
    // The lookup is static, and camera a was still alive when its world ended, so the end of a
    // world has to take its cameras out of it.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(VirtualCamera::all().empty());
}

// ---- Virtual cameras and the brain --------------------------------------------------------------

namespace {
// Borrowed pointers into the world the rig was made in. vcams keeps the order of the priorities
// given, so an index means the same camera in both.
struct Rig {
    Camera* cam;
    CameraBrain* brain;
    std::vector<VirtualCamera*> vcams;
};

// A main camera with a brain, and one virtual camera per priority, the i-th at (10 i, 5, 0).
Rig MakeRig(World& world, std::vector<int> priorities, float blendTime = 1.0f) {
    Rig r;
    // Starts at height 50, away from the virtual cameras at height 5, so a matching position later
    // shows that the brain moved it.
    r.cam = MakeCamera(world, {0, 50, 0}, Identity());
    r.brain = r.cam->gameObject().AddComponent<CameraBrain>();
    // In seconds; at the 60 frames a second of StepFrames the default of 1 lasts 60 frames.
    r.brain->blendTime = blendTime;
    for (std::size_t i = 0; i < priorities.size(); ++i) {
        GameObject* o = world.CreateGameObject("VCam" + std::to_string(i));
        o->transform().setPosition({10.0f * static_cast<float>(i), 5, 0});
        auto* vc = o->AddComponent<VirtualCamera>();
        vc->Priority = priorities[i];
        r.vcams.push_back(vc);
    }
    return r;
}
}  // namespace

struct PriorityCase {
    std::vector<int> priorities;
    // One entry for each priority, in the same order.
    std::vector<bool> active;
    // Index of the virtual camera expected to win.
    int live;
};
// Has to stay in the namespace of PriorityCase, as GoogleTest finds it by argument-dependent
// lookup.
void PrintTo(const PriorityCase& c, std::ostream* os) {
    *os << "priorities";
    for (std::size_t i = 0; i < c.priorities.size(); ++i)
        *os << ' ' << c.priorities[i] << (i < c.active.size() && c.active[i] ? "" : " (off)");
    *os << ", live " << c.live;
}

class BrainPriority : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(BrainPriority, HighestPriorityActiveCameraIsLive) {
    const PriorityCase c = GetParam();
    World world;
    Rig r = MakeRig(world, c.priorities);
    // Set before the first step, so the brain never sees a switched-off camera as a candidate.
    for (std::size_t i = 0; i < c.active.size(); ++i) r.vcams[i]->gameObject().SetActive(c.active[i]);
    world.StepFrames(1);
    // Stops the test when no camera is live, since the checks below depend on one.
    ASSERT_TRUE(r.brain->live());
    EXPECT_EQ(r.brain->live().get(), r.vcams[static_cast<std::size_t>(c.live)]);
    // The first live camera is cut to.
    ExpectNear(r.cam->transform().position(), r.vcams[static_cast<std::size_t>(c.live)]->transform().position(), 1e-5f);
    // The blend time is 1 second here, yet there was no earlier view to blend from.
    EXPECT_FALSE(r.brain->blending());
}

INSTANTIATE_TEST_SUITE_P(Table, BrainPriority,
                         ::testing::Values(PriorityCase{{10, 5, 7}, {true, true, true}, 0},
                                           PriorityCase{{99, 1, 2}, {true, true, true}, 0},
                                           PriorityCase{{0, 99}, {true, true}, 1},
                                           PriorityCase{{10, 5, 99}, {true, true, false}, 0},  // inactive ignored
                                           PriorityCase{{5, 5}, {true, true}, 0}));            // a tie: first made

TEST(CameraBrain, BlendsToTheNewLiveCameraThenSettles) {
    World world;
    Rig r = MakeRig(world, {99, 0}, 1.0f);
    r.vcams[1]->transform().setRotation(LookRotation({1, 0, 0}));
    r.vcams[1]->fieldOfView = 30.0f;
    // Makes the first virtual camera live by a cut, so that the change of priorities below starts
    // a blend from a settled view.
    world.StepFrames(2);
    ExpectNear(r.cam->transform().position(), {0, 5, 0}, 1e-5f);

    // As the intro hands over: the other camera gets the higher priority.
    r.vcams[0]->Priority = 1;
    r.vcams[1]->Priority = 99;
    world.StepFrames(1);
    EXPECT_EQ(r.brain->live().get(), r.vcams[1]);
    EXPECT_TRUE(r.brain->blending());
    const float first = r.cam->transform().position().x;
    // The blend must begin in the same step that sees the new priorities. Moving evenly it would
    // be at 10 / 60 = 0.167 after one frame, so the bound of 0.01 holds only with easing.
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.01f);  // ease-in: the first frame barely moves

    world.StepFrames(29);  // half of the blend
    EXPECT_NEAR(r.cam->transform().position().x, 5.0f, 0.05f);
    // The field of view blends along with the position: halfway to 30 it stands at 40, having come
    // from 50.
    EXPECT_NEAR(r.cam->fieldOfView, 40.0f, 0.1f);
    EXPECT_TRUE(r.brain->blending());

    // Frame 61 of a blend of 60, one to spare for rounding in the summed time.
    world.StepFrames(31);
    EXPECT_FALSE(r.brain->blending());
    ExpectNear(r.cam->transform().position(), {10, 5, 0}, 1e-4f);
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::abs(glm::dot(r.cam->transform().rotation(), LookRotation({1, 0, 0}))), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 30.0f);

    // Settled: the camera tracks the live one exactly.
    r.vcams[1]->transform().setPosition({12, 6, 3});
    world.StepFrames(1);
    ExpectNear(r.cam->transform().position(), {12, 6, 3}, 1e-6f);
}

TEST(CameraBrain, BlendMovesMonotonicallyWithEaseInOut) {
    World world;
    Rig r = MakeRig(world, {99, 0}, 0.5f);
    world.StepFrames(1);
    // Outbids 99 without lowering the other camera. The blend of 0.5 s then takes exactly the 30
    // frames recorded below.
    r.vcams[1]->Priority = 100;
    std::vector<float> xs;
    for (int i = 0; i < 30; ++i) {
        world.StepFrames(1);
        xs.push_back(r.cam->transform().position().x);
    }
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
    // Steps are small at both ends and largest in the middle.
    const float firstStep = xs[1] - xs[0], middleStep = xs[15] - xs[14], lastStep = xs[29] - xs[28];
    // An even motion would have equal steps and fail this. xs[0] is already one frame into the
    // blend, so firstStep is the move of the second frame.
    EXPECT_GT(middleStep, 3 * firstStep);
    EXPECT_GE(middleStep, lastStep);
    EXPECT_FLOAT_EQ(xs.back(), 10.0f);
}

TEST(CameraBrain, LosingTheLiveCameraBlendsToTheNextOne) {
    World world;
    Rig r = MakeRig(world, {99, 10});
    world.StepFrames(1);
    // An inactive camera no longer competes whatever its priority, so the one with 10 wins. As a
    // camera was live before, the brain blends instead of cutting.
    r.vcams[0]->gameObject().SetActive(false);
    world.StepFrames(1);
    EXPECT_EQ(r.brain->live().get(), r.vcams[1]);
    EXPECT_TRUE(r.brain->blending());
    // Past the 60 frames of the rig's default blend, so the camera has come to rest.
    world.StepFrames(70);
    ExpectNear(r.cam->transform().position(), {10, 5, 0}, 1e-4f);
}

TEST(VirtualCamera, FollowsWithItsOffsetAndLooksAtItsTarget) {
    World world;
    Rig r = MakeRig(world, {99});
    GameObject* player = world.CreateGameObject("Player");
    player->transform().setPosition({3, 0, 7});
    VirtualCamera* vc = r.vcams[0];
    vc->follow = &player->transform();
    vc->lookAt = &player->transform();
    vc->followOffset = {0, 14, -9};
    world.StepFrames(1);
    // The player's position plus the offset: (3, 0, 7) + (0, 14, -9).
    ExpectNear(vc->transform().position(), {3, 14, -2}, 1e-5f);
    // Checked after the same single step, so the virtual camera must have followed before the
    // brain copies it; the other way round the view would lag a frame behind.
    ExpectNear(r.cam->transform().position(), {3, 14, -2}, 1e-5f);
    ExpectNear(r.cam->transform().forward(), glm::normalize(Vector3(0, -14, 9)), 1e-5f);
    Screen::SetSize(720, 1280);
    // The look-at target lands on the centre of the screen, at a depth equal to the length of the
    // offset, about 16.6.
    ExpectNear(r.cam->WorldToScreenPoint({3, 0, 7}), {360, 640, std::sqrt(14.0f * 14 + 9 * 9)}, 0.01f);

    player->transform().setPosition({-1, 0, 20});
    world.StepFrames(1);
    // Without damping the camera arrives in one step, however far the player jumped.
    ExpectNear(r.cam->transform().position(), {-1, 14, 11}, 1e-5f);

    // Both follow and lookAt point at this object's transform, so they must notice that it is gone
    // before using it.
    world.Destroy(player);  // a destroyed target: the camera stays where it was
    world.StepFrames(2);
    ExpectNear(r.cam->transform().position(), {-1, 14, 11}, 1e-5f);
}

TEST(VirtualCamera, DampedFollowApproachesTheTarget) {
    World world;
    Rig r = MakeRig(world, {99});
    GameObject* player = world.CreateGameObject("Player");
    VirtualCamera* vc = r.vcams[0];
    // The player stays at the origin and the offset is zero, so only the height has to change,
    // from 5 down to 0.
    vc->follow = &player->transform();
    vc->followOffset = {0, 0, 0};
    vc->followDamping = 0.2f;
    world.StepFrames(1);
    const float afterOne = vc->transform().position().y;  // starts at height 5
    // One frame must close some of the gap but less than a fifth of it; an undamped follow would
    // already be at 0.
    EXPECT_GT(afterOne, 4.0f);
    EXPECT_LT(afterOne, 5.0f);
    // Two seconds, ten times the damping value, enough for what is left of the gap to fall below a
    // thousandth.
    world.StepFrames(120);
    EXPECT_NEAR(vc->transform().position().y, 0.0f, 1e-3f);
}
