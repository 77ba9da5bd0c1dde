// Navigation: the baked mesh, path queries and agents walking in the frame's navigation phase.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/world.h"
#include "support/case_printing.h"

using namespace engine;

namespace {

// Bakes walkable ground, sends agents across it and checks where they stand after each stepped
// frame. A destination is only stored when it is set; the navigation phase of the next stepped
// frame plans the path and already walks its first step, which is why expected distances are short
// by speed * kFrame. In a world without a baked mesh agents walk the straight line instead.
// Switching an agent off, hiding it, moving it or baking again changes or drops its path, and the
// later cases check what is left each time.
constexpr float kFrame = 1.0f / 60.0f;

// The default ground is 30 wide and runs from z -5 to 40, so the usual walk from z 0 to 20 stays
// well inside it. Settings not named here keep their defaults.
NavMeshBuildSettings Field(float halfWidth = 15.0f, float minZ = -5.0f, float maxZ = 40.0f) {
    NavMeshBuildSettings s;
    s.groundMin = {-halfWidth, minZ};
    s.groundMax = {halfWidth, maxZ};
    return s;
}

NavMeshAgent* MakeAgent(World& world, Vector3 at, float speed = 3.5f, std::string name = "Soldier") {
    GameObject* go = world.CreateGameObject(std::move(name));
    // The object is placed before the agent is added, so the agent comes into being where it is
    // meant to stand and not at the origin.
    go->transform().setPosition(at);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    return agent;
}

Vector3 Position(const NavMeshAgent& agent) { return agent.transform().position(); }

// How far a ground point lies outside a box's footprint (negative: inside it).
float Clearance(Vector3 p, const NavMeshBox& box) {
    const float yaw = glm::radians(box.yawDegrees);
    const float c = std::cos(yaw), s = std::sin(yaw);
    const float dx = p.x - box.center.x, dz = p.z - box.center.z;
    // Into the box's own frame (the inverse of its turn about +y).
    const float lx = dx * c - dz * s, lz = dx * s + dz * c;
    // Distance past the box's half size on each axis, negative while within it. For a box centred
    // on z 10 with size 4 by 2, the point (0, 9.7) gives ox = -2 and oz = 0.3 - 1 = -0.7.
    const float ox = std::fabs(lx) - box.size.x * 0.5f, oz = std::fabs(lz) - box.size.z * 0.5f;
    // Inside on both axes, the larger value belongs to the nearest face: -0.7 in that example.
    if (ox <= 0.0f && oz <= 0.0f) return std::max(ox, oz);
    // Beside a face only one axis counts, and off a corner both do. The point (0, 8.5) before the
    // same box gives oz = 0.5, and so 0.5.
    return std::hypot(std::max(ox, 0.0f), std::max(oz, 0.0f));
}

// Steps until the agent reads below 0.01 with no path left; returns the frame it did, or -1.
int StepUntilArrived(World& world, const NavMeshAgent& agent, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        world.StepFrames(1);
        // An agent that never had a destination reads the same way and would count as arrived
        // after one frame, so the destination has to be set before this is called.
        if (!agent.hasPath() && agent.remainingDistance() < 0.01f) return frame;
    }
    return -1;
}

float PathLength(const std::vector<Vector3>& corners) {
    float length = 0.0f;
    // Starting at 1 keeps the loop from running for an empty or single-corner path, whose length
    // is then 0.
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
    return length;
}

}  // namespace

// ---- Walking a straight way: with a mesh and without one ----------------------------------------

OUTPOST_PRINT_CASES_BY_NAME()

struct StraightCase {
    const char* name;
    // False leaves the world without a mesh, where the agent must behave just the same on a free
    // way.
    bool baked;
    float speed;
    Vector3 from;
    Vector3 to;
};

class StraightWalkTest : public ::testing::TestWithParam<StraightCase> {};

TEST_P(StraightWalkTest, ReadsZeroThenThePathAndStopsExactlyOnTheDestination) {
    const StraightCase& c = GetParam();
    World world;
    if (c.baked) {
        ASSERT_TRUE(world.navigation().Bake(Field(), {}));
    }
    NavMeshAgent* agent = MakeAgent(world, c.from, c.speed);
    world.StepFrames(1);  // placed on the mesh

    agent->SetDestination(c.to);
    // Zero here does not mean arrived: nothing has been planned yet. Code that waits for an
    // arrival has to look at pathPending as well.
    EXPECT_EQ(agent->remainingDistance(), 0.0f) << "the frame the destination is set";
    EXPECT_TRUE(agent->pathPending());

    const float distance = glm::length(c.to - c.from);
    const float step = c.speed * kFrame;
    world.StepFrames(1);
    EXPECT_FALSE(agent->pathPending());
    // Planning and the first step fall in the same frame. At speed 3.5 over 20 units the reading
    // is 20 - 3.5 / 60, about 19.942.
    EXPECT_NEAR(agent->remainingDistance(), distance - step, 1e-3f);

    // Full steps every frame up to the end: no slowing down near the goal.
    float previous = agent->remainingDistance();
    int frames = 1;
    // The frame limit ends the loop if an agent never arrives; the checks after it then fail
    // instead of the test hanging.
    while (agent->remainingDistance() >= 0.01f && frames < 10000) {
        world.StepFrames(1);
        ++frames;
        const float now = agent->remainingDistance();
        // The last step is cut short at the destination, so it is left out of the full-step check.
        if (now >= 0.01f) {
            EXPECT_NEAR(previous - now, step, 1e-3f) << "frame " << frames;
        }
        previous = now;
    }
    // 20 units at 3.5 a second make 342.9 steps, so 343 frames. The tolerance of 2 leaves room for
    // rounding in the summed steps.
    const int expected = static_cast<int>(std::ceil(distance / step));
    EXPECT_NEAR(frames, expected, 2);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_FALSE(agent->hasPath());
    const Vector3 end = Position(*agent);
    EXPECT_FLOAT_EQ(end.x, c.to.x);
    EXPECT_FLOAT_EQ(end.y, c.to.y);
    EXPECT_FLOAT_EQ(end.z, c.to.z);

    world.StepFrames(30);  // and stays there
    // Compared exactly: an arrived agent may not drift by even a rounding error.
    EXPECT_EQ(Position(*agent), end);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

// Every pair of points is 20 apart, the diagonals as 12 by 16, so the cases differ in speed,
// direction and whether there is a mesh, but not in length.
INSTANTIATE_TEST_SUITE_P(Navigation, StraightWalkTest,
                         ::testing::Values(StraightCase{"MeshSoldierSpeed", true, 3.5f, {0, 0, 0}, {0, 0, 20}},
                                           StraightCase{"MeshCarryingMedic", true, 1.5f, {2, 0, 5}, {2, 0, 25}},
                                           StraightCase{"MeshDiagonal", true, 5.0f, {-8, 0, 0}, {4, 0, 16}},
                                           StraightCase{"NoMeshStraightLine", false, 3.5f, {0, 0, 0}, {0, 0, 20}},
                                           StraightCase{"NoMeshDiagonal", false, 2.0f, {1, 0, 1}, {-11, 0, 17}}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Obstacles -----------------------------------------------------------------------------

struct ObstacleCase {
    const char* name;
    NavMeshBox box;
    float minimumLength;  // of the way around, against 20 straight through
};

class ObstacleWalkTest : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(ObstacleWalkTest, WalksAroundTheBoxNeverIntoIt) {
    const NavMeshBox box = GetParam().box;
    World world;
    ASSERT_TRUE(world.navigation().Bake(Field(), {box}));
    NavMeshAgent* agent = MakeAgent(world, {0, 0, 0});
    agent->SetDestination({0, 0, 20});
    world.StepFrames(1);
    const std::vector<Vector3> corners = agent->corners();
    // Start and end alone would be two corners, a straight line through the box. A third is the
    // least that bends.
    ASSERT_GE(corners.size(), 3u) << "the way bends around the box";
    // The first step has already been walked in the planning frame, so it is added back to compare
    // with the whole path.
    const float planned = agent->remainingDistance() + 3.5f * kFrame;
    EXPECT_NEAR(planned, PathLength(corners), 1e-3f) << "remaining distance is the path's length";
    EXPECT_GT(planned, GetParam().minimumLength);

    float nearest = std::numeric_limits<float>::max();
    // The limit of 1200 frames is 20 seconds, enough for 70 units at this speed; a stuck agent
    // falls out of the loop and fails the arrival check.
    for (int frame = 0; frame < 1200 && (agent->hasPath() || agent->remainingDistance() >= 0.01f); ++frame) {
        world.StepFrames(1);
        nearest = std::min(nearest, Clearance(Position(*agent), box));
    }
    // The mesh is eroded by the agent's radius: the agent keeps clear of the box, not just out.
    EXPECT_GT(nearest, 0.1f);
    EXPECT_LT(agent->remainingDistance(), 0.01f);
    const Vector3 end = Position(*agent);
    EXPECT_FLOAT_EQ(end.x, 0.0f);
    EXPECT_FLOAT_EQ(end.z, 20.0f);
}

// The minimum lengths lie just above a path that touches the box. Round the sandbag wall's corners
// that is 2 * sqrt(3² + 9.5²) + 1, about 20.92 against the 21 asked for; past the crate's nearer
// side it is about 20.06 against 20.1. A path that hugs the box therefore fails.
INSTANTIATE_TEST_SUITE_P(Navigation, ObstacleWalkTest,
                         ::testing::Values(ObstacleCase{"SandbagWall", {{0, 0.5f, 10}, {6, 1, 1}, 0}, 21.0f},
                                           ObstacleCase{"OffCentreCrate", {{0.8f, 1, 9}, {3, 2, 3}, 0}, 20.1f},
                                           ObstacleCase{"TurnedWall", {{0, 1, 10}, {8, 2, 0.6f}, 30}, 20.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Destinations that cannot be reached ---------------------------------------------------

struct UnreachableCase {
    const char* name;
    std::vector<NavMeshBox> boxes;
    Vector3 destination;
    Vector3 expectedEnd;  // about: the nearest reachable point
    float tolerance;
};

class UnreachableTest : public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(UnreachableTest, EndsOnTheNearestReachablePoint) {
    const UnreachableCase& c = GetParam();
    World world;
    ASSERT_TRUE(world.navigation().Bake(Field(), c.boxes));
    NavMeshAgent* agent = MakeAgent(world, {0, 0, 0});
    agent->SetDestination(c.destination);
    world.StepFrames(1);
    // Makes sure a real walk was planned, so that the arrival below is not just an agent that
    // never set off.
    EXPECT_GE(agent->remainingDistance(), 1.0f);
    ASSERT_GT(StepUntilArrived(world, *agent, 2000), 0);
    const Vector3 end = Position(*agent);
    EXPECT_NEAR(end.x, c.expectedEnd.x, c.tolerance);
    EXPECT_NEAR(end.z, c.expectedEnd.z, c.tolerance);
    // pathEnd names the point the path really leads to, not the destination asked for, and the
    // agent must stop exactly on it.
    EXPECT_EQ(end, agent->pathEnd());
    for (const NavMeshBox& box : c.boxes) EXPECT_GT(Clearance(end, box), 0.1f);
    world.StepFrames(20);
    EXPECT_EQ(Position(*agent), end) << "no creeping toward the real destination";
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

// The pen's target at x 0.8 is 2.2 from the outer face of the right wall (x 3) and farther from
// the other three, so one side is clearly nearest. The expected ends at 3.45 and 39.55 both lie
// 0.45 clear, of that wall and of the ground's edge at z 40.
INSTANTIATE_TEST_SUITE_P(Navigation, UnreachableTest,
                         ::testing::Values(
                             // Box z 9..11: its near face is the closest ground; the agent stops a radius before it.
                             UnreachableCase{
                                 "InsideABox", {{{0, 1, 10}, {4, 2, 2}, 0}}, {0, 0, 9.7f}, {0, 0, 8.5f}, 0.25f},
                             // A walled pen: the ground inside is baked but cut off; stop outside the nearest wall.
                             UnreachableCase{"InsideAClosedPen",
                                             {{{0, 1, 8}, {6, 2, 1}, 0},
                                              {{0, 1, 14}, {6, 2, 1}, 0},
                                              {{-2.5f, 1, 11}, {1, 2, 5}, 0},
                                              {{2.5f, 1, 11}, {1, 2, 5}, 0}},
                                             {0.8f, 0, 11},
                                             {3.45f, 0, 11},
                                             0.3f},
                             UnreachableCase{"BeyondTheGroundsEdge", {}, {0, 0, 60}, {0, 0, 39.55f}, 0.2f}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- On and off ----------------------------------------------------------------------------

TEST(NavMeshAgentTest, SwitchingOffStopsTheAgentAndForgetsItsPath) {
    World world;
    ASSERT_TRUE(world.navigation().Bake(Field(), {}));
    NavMeshAgent* agent = MakeAgent(world, {0, 0, 0});
    agent->SetDestination({0, 0, 20});
    world.StepFrames(30);
    agent->setEnabled(false);
    // Checked without stepping a frame: switching off must drop the path within the call itself.
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    const Vector3 stopped = Position(*agent);
    // 30 frames at 3.5 / 60 bring it to about 1.75, so it was truly stopped on its way.
    EXPECT_GT(stopped.z, 1.0f);
    world.StepFrames(60);
    EXPECT_EQ(Position(*agent), stopped);

    // On again: it stands where it was and waits for a new destination.
    agent->setEnabled(true);
    world.StepFrames(60);
    EXPECT_EQ(Position(*agent), stopped);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    agent->SetDestination({0, 0, 20});
    world.StepFrames(1);
    // The new path starts from where the agent stopped. Measured from its first position the
    // distance would be about 1.75 too long.
    EXPECT_NEAR(agent->remainingDistance(), 20.0f - stopped.z - 3.5f * kFrame, 1e-3f);
}

TEST(NavMeshAgentTest, SwitchingOnPutsTheAgentOnTheGround) {
    World world;
    ASSERT_TRUE(world.navigation().Bake(Field(), {{{0, 1, 10}, {4, 2, 2}, 0}}));
    NavMeshAgent* agent = MakeAgent(world, {3, 1.2f, 3});
    agent->setEnabled(false);
    agent->setEnabled(true);
    // No frame is stepped in this test, so the move from height 1.2 to 0 happens inside
    // setEnabled.
    EXPECT_EQ(Position(*agent), (Vector3{3, 0, 3})) << "dropped onto the ground where it stands";

    // Put down against the box: pushed out onto the walkable ground.
    agent->setEnabled(false);
    // z 9.8 is inside the box, which covers z 9 to 11 and x -2 to 2. The near face, 0.8 away, is
    // the closest way out, so the agent must end at z below 9.
    agent->transform().setPosition({0, 0, 9.8f});
    agent->setEnabled(true);
    EXPECT_LT(Position(*agent).z, 9.0f);
    EXPECT_EQ(Position(*agent).y, 0.0f);
}

TEST(NavMeshAgentTest, DestinationWhileOffIsIgnoredWithAWarning) {
    World world;
    NavMeshAgent* agent = MakeAgent(world, {0, 0, 0});
    agent->setEnabled(false);
    // Made after the agent is set up, so the one line counted below can only come from
    // SetDestination.
    LogCapture log;
    agent->SetDestination({0, 0, 10});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("'Soldier'"), std::string::npos);
    agent->setEnabled(true);
    // The refused destination must not be kept for later: switched on again, the agent has nowhere
    // to go.
    world.StepFrames(60);
    EXPECT_EQ(Position(*agent), (Vector3{0, 0, 0}));
    EXPECT_FALSE(agent->pathPending());
}

TEST(NavMeshAgentTest, HiddenObjectStandsStillAndForgetsItsPath) {
    World world;
    NavMeshAgent* agent = MakeAgent(world, {0, 0, 0});
    agent->SetDestination({0, 0, 20});
    world.StepFrames(10);
    agent->gameObject().SetActive(false);
    const Vector3 hidden = Position(*agent);
    world.StepFrames(30);
    EXPECT_EQ(Position(*agent), hidden);
    agent->gameObject().SetActive(true);
    world.StepFrames(30);
    // Showing the object again does not resume the walk. The game has to set the destination anew.
    EXPECT_EQ(Position(*agent), hidden);
    EXPECT_FALSE(agent->hasPath());
}

TEST(NavMeshAgentTest, OnlyAgentsOnAndShownWalkAsTheirParentsAndNeighboursComeAndGo) {
    World world;
    // Made under a hidden parent, with agents before and after it that go away mid-walk.
    NavMeshAgent* before = MakeAgent(world, {-4, 0, 0}, 3.5f, "Before");
    GameObject* squad = world.CreateGameObject("Squad");
    // Hidden before the soldier is made, so its agent is added while its parent is inactive and
    // must still join in once the squad is shown.
    squad->SetActive(false);
    GameObject* go = world.CreateGameObject("Soldier", &squad->transform());
    go->transform().setPosition({0, 0, 0});
    auto* agent = go->AddComponent<NavMeshAgent>();
    NavMeshAgent* after = MakeAgent(world, {4, 0, 0}, 3.5f, "After");
    world.StepFrames(5);
    EXPECT_EQ(Position(*agent), Vector3(0, 0, 0)) << "hidden from the start";

    squad->SetActive(true);
    world.StepFrames(1);
    agent->SetDestination({0, 0, 20});
    before->SetDestination({-4, 0, 20});
    after->SetDestination({4, 0, 20});
    world.StepFrames(10);
    // Ten frames cover about 0.58.
    EXPECT_GT(Position(*agent).z, 0.1f) << "shown with its parent, it walks";

    // Removed while the other two are walking, from ahead of them in creation order. Each of them
    // must keep its own path and go on being moved.
    world.Destroy(&before->gameObject());  // the list closes up under the others
    world.StepFrames(10);
    const float walked = Position(*agent).z;
    // Twenty frames of walking come to about 1.17, just over the limit, so an agent that missed
    // even three frames when its neighbour went would fail here.
    EXPECT_GT(walked, 1.0f);
    EXPECT_GT(Position(*after).z, 1.0f);

    agent->setEnabled(false);
    world.StepFrames(10);
    EXPECT_EQ(Position(*agent).z, walked) << "switched off, it stands";
    agent->setEnabled(true);
    agent->SetDestination({0, 0, 20});
    world.StepFrames(10);
    EXPECT_GT(Position(*agent).z, walked) << "on again with a destination, it walks on";
    // 40 frames in all come to about 2.33, so this also covers the frames in which the middle
    // agent was switched off and on.
    EXPECT_GT(Position(*after).z, 2.0f) << "its neighbour never stopped";
}

// ---- Frame order, turning, outside moves and re-baking -------------------------------------

namespace {
// Reads the agent the way the game's soldiers do: destination set in Update, read next frame.
struct Walker : Behaviour {
    NavMeshAgent* agent = nullptr;
    std::vector<float> readings;
    // The first call sets the destination and then reads 0, as nothing is planned before the
    // navigation phase. From the second call on, each reading shows the state the frame before
    // left.
    void Update() override {
        if (readings.empty()) agent->SetDestination({0, 0, 20});
        readings.push_back(agent->remainingDistance());
    }
};
}  // namespace

TEST(NavMeshAgentTest, DestinationSetInUpdateIsPlannedInTheSameFrame) {
    World world;
    ASSERT_TRUE(world.navigation().Bake(Field(), {}));
    NavMeshAgent* agent = MakeAgent(world, {0, 0, 0});
    auto* walker = agent->gameObject().AddComponent<Walker>();
    walker->agent = agent;
    world.StepFrames(2);
    ASSERT_EQ(walker->readings.size(), 2u);
    EXPECT_EQ(walker->readings[0], 0.0f);
    // If planning waited for the following frame, this second reading would still be 0.
    EXPECT_NEAR(walker->readings[1], 20.0f - 3.5f * kFrame, 1e-3f);
}

TEST(NavMeshAgentTest, TurnsTowardTheWayAheadAtItsAngularSpeed) {
    World world;
    NavMeshAgent* turning = MakeAgent(world, {0, 0, 0});
    // 90 degrees a second is 1.5 degrees a frame, so the quarter turn takes exactly the 60 frames
    // stepped below.
    turning->angularSpeed = 90.0f;
    NavMeshAgent* fixed = MakeAgent(world, {0, 0, 5});
    // This agent also heads along +x, but with updateRotation off its rotation is left to the game
    // and has to stay as it was.
    fixed->updateRotation = false;
    turning->SetDestination({20, 0, 0});  // along +x: a quarter turn from the start facing +z
    fixed->SetDestination({20, 0, 5});
    world.StepFrames(1);
    const float afterOne = glm::degrees(glm::angle(turning->transform().rotation()));
    EXPECT_NEAR(afterOne, 1.5f, 0.01f);
    world.StepFrames(59);
    const Vector3 facing = turning->transform().forward();
    EXPECT_NEAR(facing.x, 1.0f, 1e-4f);
    EXPECT_NEAR(facing.z, 0.0f, 1e-3f);
    EXPECT_EQ(fixed->transform().rotation(), Identity());
}

TEST(NavMeshAgentTest, MovedByTheGameItPlansAgainFromWhereItStands) {
    World world;
    const NavMeshBox wall{{0, 1, 10}, {6, 2, 1}, 0};
    ASSERT_TRUE(world.navigation().Bake(Field(), {wall}));
    NavMeshAgent* agent = MakeAgent(world, {0, 0, 0});
    agent->SetDestination({0, 0, 20});
    world.StepFrames(20);
    // The old path led around the wall from the near side. From here the way to the goal is open
    // and runs straight.
    agent->transform().setPosition({6, 0, 14});  // put beyond the wall
    world.StepFrames(1);
    // From (6, 14) to (0, 20) is sqrt(72), about 8.49, less the step walked in the same frame.
    // Following the corners of the old path would give another length.
    EXPECT_NEAR(agent->remainingDistance(), glm::length(Vector3{6, 0, 6}) - 3.5f * kFrame, 1e-3f);
    ASSERT_GT(StepUntilArrived(world, *agent, 1000), 0);
    EXPECT_FLOAT_EQ(Position(*agent).z, 20.0f);
}

TEST(NavMeshAgentTest, BakingANewMeshReplansAgentsOnTheWay) {
    World world;
    NavMeshAgent* agent = MakeAgent(world, {0, 0, 0});
    agent->SetDestination({0, 0, 20});
    // The agent is at about z 0.58 by now, on a line that runs straight through the wall about to
    // be baked.
    world.StepFrames(10);  // walking the straight line, no mesh yet
    const NavMeshBox wall{{0, 1, 10}, {6, 2, 1}, 0};
    ASSERT_TRUE(world.navigation().Bake(Field(), {wall}));
    float nearest = std::numeric_limits<float>::max();
    // If baking dropped the path instead of planning it again, the loop would end early and the
    // check of z 20 would fail.
    for (int frame = 0; frame < 1200 && agent->hasPath(); ++frame) {
        world.StepFrames(1);
        nearest = std::min(nearest, Clearance(Position(*agent), wall));
    }
    EXPECT_GT(nearest, 0.1f);
    EXPECT_FLOAT_EQ(Position(*agent).z, 20.0f);
}

// ---- Determinism ---------------------------------------------------------------------------

namespace {
// Plays one fixed script in a world of its own and returns every agent's position after each
// frame, 400 * 6 = 2400 in all. Nothing may be carried over from one run to the next except
// through the code under test.
std::vector<Vector3> ScriptedRun() {
    World world;
    const std::vector<NavMeshBox> boxes = {
        {{0, 1, 10}, {6, 2, 1}, 0}, {{-6, 0.5f, 16}, {3, 1, 1}, 20}, {{5, 1, 18}, {2, 2, 4}, 0}};
    world.navigation().Bake(Field(), boxes);
    std::vector<NavMeshAgent*> agents;
    // Starts run from x -10 up to 10 while the goals run from 8 down to -7, so the agents cross
    // each other's ways, each at its own speed.
    for (int i = 0; i < 6; ++i) agents.push_back(MakeAgent(world, {-10.0f + 4.0f * i, 0, 0}, 2.0f + 0.5f * i));
    std::vector<Vector3> trace;
    for (int frame = 0; frame < 400; ++frame) {
        if (frame == 0)
            for (int i = 0; i < 6; ++i) agents[i]->SetDestination({8.0f - 3.0f * i, 0, 24});
        // Changes a path mid-walk to a point no agent can stand on, so replanning and the search
        // for the nearest reachable point are repeated too.
        if (frame == 150) agents[2]->SetDestination({0, 0, 10});  // into the wall
        world.StepFrames(1);
        for (NavMeshAgent* a : agents) trace.push_back(Position(*a));
    }
    return trace;
}
}  // namespace

TEST(NavMeshAgentTest, SameRunGivesTheSamePositions) {
    const std::vector<Vector3> first = ScriptedRun();
    const std::vector<Vector3> second = ScriptedRun();
    ASSERT_EQ(first.size(), second.size());
    // Exact equality, since a small difference would grow over a long run. The sample tells where
    // the runs part: sample 905 is frame 150, agent 5.
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
}

// ---- The mesh itself -----------------------------------------------------------------------

TEST(NavMeshTest, PathQueryGivesCornersOnTheGround) {
    NavMesh mesh;
    EXPECT_FALSE(mesh.baked());
    std::vector<Vector3> corners;
    // Without a baked mesh the query itself fails. The straight line that agents walk in that case
    // comes from them and not from the mesh.
    EXPECT_FALSE(mesh.FindPath({0, 0, 0}, {0, 0, 20}, corners));
    NavMeshBuildSettings settings = Field();
    // A ground height other than 0 shows that corners and sampled points take their height from
    // the mesh.
    settings.groundY = 0.5f;
    ASSERT_TRUE(mesh.Bake(settings, {{{0, 1, 10}, {6, 2, 1}, 0}}));
    EXPECT_GT(mesh.polygonCount(), 0);
    bool reaches = false;
    // The last argument tells a path that gets to the goal from one that ends at the nearest
    // reachable point.
    ASSERT_TRUE(mesh.FindPath({0, 0.5f, 0}, {0, 0.5f, 20}, corners, &reaches));
    EXPECT_TRUE(reaches);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_EQ(corners.front(), (Vector3{0, 0.5f, 0}));
    EXPECT_EQ(corners.back(), (Vector3{0, 0.5f, 20}));
    for (const Vector3& c : corners) EXPECT_EQ(c.y, 0.5f);

    Vector3 onMesh;
    EXPECT_TRUE(mesh.SamplePosition({1, 1.5f, 1}, onMesh));
    EXPECT_EQ(onMesh, (Vector3{1, 0.5f, 1}));
    // SamplePosition looks only near the given point and fails beyond that, while ClosestPoint
    // below finds the edge of the ground from any such distance: 40 units away here.
    EXPECT_FALSE(mesh.SamplePosition({0, 0.5f, 80}, onMesh)) << "far beyond the ground";
    EXPECT_TRUE(mesh.ClosestPoint({0, 0.5f, 80}, onMesh));
    EXPECT_NEAR(onMesh.z, 39.55f, 0.2f);
}

struct BadBakeCase {
    const char* name;
    NavMeshBuildSettings settings;
};

class BadBakeTest : public ::testing::TestWithParam<BadBakeCase> {};

TEST_P(BadBakeTest, RefusesWithAnErrorAndAgentsWalkStraight) {
    World world;
    // A good bake comes first, so that the refused one has something to clear away. Agents left on
    // the old mesh would walk the last level's ground.
    ASSERT_TRUE(world.navigation().Bake(Field(), {}));
    LogCapture log;
    EXPECT_FALSE(world.navigation().Bake(GetParam().settings, {}));
    EXPECT_FALSE(world.navigation().mesh().baked()) << "no stale mesh of the last level";
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    // rfind from position 0 can only match at the very start, so this checks the message's prefix.
    EXPECT_EQ(log.lines()[0].text.rfind("NavMesh: cannot bake", 0), 0u) << log.lines()[0].text;
    NavMeshAgent* agent = MakeAgent(world, {0, 0, 0});
    // The goal is 3 above the start. With no mesh to hold it on the ground, the agent goes
    // straight through the air: 5 units, about 86 frames.
    agent->SetDestination({0, 3, 4});
    ASSERT_GT(StepUntilArrived(world, *agent, 200), 0);
    EXPECT_EQ(Position(*agent), (Vector3{0, 3, 4}));
}

namespace {
// Starts from the good field and spoils it in one place, so each case fails for its own reason.
// The parameter is a plain function pointer, which a lambda converts to only if it captures
// nothing.
NavMeshBuildSettings With(void (*change)(NavMeshBuildSettings&)) {
    NavMeshBuildSettings s = Field();
    change(s);
    return s;
}
}  // namespace

// A value that is not a number fails every ordered comparison, so a test for values that are too
// small does not catch it; it needs a case of its own.
INSTANTIATE_TEST_SUITE_P(
    Navigation, BadBakeTest,
    ::testing::Values(BadBakeCase{"EmptyGround", With([](NavMeshBuildSettings& s) { s.groundMax.x = s.groundMin.x; })},
                      BadBakeCase{"ZeroCellSize", With([](NavMeshBuildSettings& s) { s.cellSize = 0.0f; })},
                      BadBakeCase{"NotANumber", With([](NavMeshBuildSettings& s) { s.groundY = std::nanf(""); })},
                      BadBakeCase{"GroundTooLargeForTheCells", With([](NavMeshBuildSettings& s) {
                                      s.groundMax = {1e6f, 1e6f};
                                  })},
                      BadBakeCase{"NarrowerThanTheAgent", With([](NavMeshBuildSettings& s) {
                                      // A strip 0.6 wide is valid ground, but the mesh keeps about
                                      // 0.45 clear of each edge, which leaves nothing to walk on.
                                      s.groundMin = {-0.3f, 0};
                                      s.groundMax = {0.3f, 10};
                                  })}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(NavMeshTest, ObstacleWithNoSizeIsSkippedWithAWarning) {
    NavMesh mesh;
    LogCapture log;
    // The box has height 0. It alone is left out: the bake still succeeds and the warning names it
    // by its index in the list.
    ASSERT_TRUE(mesh.Bake(Field(), {{{0, 1, 10}, {6, 0, 1}, 0}}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("obstacle 0"), std::string::npos);
    std::vector<Vector3> corners;
    ASSERT_TRUE(mesh.FindPath({0, 0, 0}, {0, 0, 20}, corners));
    EXPECT_EQ(corners.size(), 2u) << "nothing stands in the way";
}

// A level built again loads the mesh its inputs baked before, and a level baked ahead on a worker
// is loaded when it is built: either way the same mesh, the same paths, and the same warnings.
TEST(NavMeshTest, InputsBakedBeforeOrAheadGiveTheSameMeshAndPaths) {
    // No other test in these files bakes these boxes, so the first mesh here does not come from
    // inputs that one of them left behind.
    const std::vector<NavMeshBox> wall = {{{1.25f, 1, 11.5f}, {7, 2, 1}, 10}};
    const std::vector<NavMeshBox> crates = {{{-2.75f, 1, 8.5f}, {2, 2, 2}, 0}, {{3.25f, 1, 14.5f}, {2, 2, 2}, 30}};
    auto route = [](NavMesh& mesh) {
        std::vector<Vector3> corners;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
        // has to return the corners.
        EXPECT_TRUE(mesh.FindPath({0, 0, 0}, {0, 0, 20}, corners));
        return corners;
    };
    NavMesh first, again;
    ASSERT_TRUE(first.Bake(Field(), wall));
    ASSERT_TRUE(again.Bake(Field(), wall));
    EXPECT_EQ(again.polygonCount(), first.polygonCount());
    EXPECT_EQ(route(again), route(first));
    EXPECT_GT(route(first).size(), 2u) << "the way goes round the wall";

    // Takes a list of inputs and works on them apart from any mesh. The Bake below finds the
    // result by giving the same settings and boxes.
    NavMesh::BakeAhead({{Field(), crates}});
    NavMesh ahead;
    ASSERT_TRUE(ahead.Bake(Field(), crates));  // waits for the worker if it is still at it
    EXPECT_GT(ahead.polygonCount(), 0);
    // Checks the corners against the crates themselves, so a mesh loaded for the wrong inputs
    // would show up as a path too close to one.
    for (const Vector3& c : route(ahead))
        for (const NavMeshBox& box : crates) EXPECT_GT(Clearance(c, box), 0.3f);

    // A bake that warned is never taken from what was kept: it warns each time.
    const std::vector<NavMeshBox> flat = {{{0.5f, 1, 10.5f}, {6, 0, 1}, 0}};
    NavMesh::BakeAhead({{Field(), flat}});
    // The first round could pick up the mesh baked ahead and the second the one just baked. In
    // both, the caller must still see exactly one warning, so the capture is made anew each round.
    for (int round = 0; round < 2; ++round) {
        LogCapture log;
        NavMesh mesh;
        ASSERT_TRUE(mesh.Bake(Field(), flat));
        ASSERT_EQ(log.lines().size(), 1u) << "round " << round;
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    }
}
