// Animator states and clip events, the clip player, particle emitters and keyframed curves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/animation/animation_curve.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

using namespace engine;

namespace {

// Counts the calls of the methods it is told to receive, as ShootEvent receives "Shot".
class Receiver final : public Behaviour {
  public:
    // Installs a counter under the given method name. An entry in calls appears when the method
    // first runs or when a test reads it with [], so a receiver that was told nothing keeps an
    // empty map.
    void Listen(const std::string& name) {
        // The name is captured by copy because the parameter may be a temporary, made from a
        // literal at the call, that is gone before the method is first called.
        RegisterMethod(name, [this, name] { ++calls[name]; });
    }
    std::map<std::string, int> calls;
};

// Builds a clip without tracks; tests that need tracks add them to the returned clip before the
// figure plays it. Event times are in seconds from the clip's start.
std::shared_ptr<AnimationClip> MakeClip(std::string name, float length, bool loop,
                                        std::vector<AnimationEvent> events = {}) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    c->events = std::move(events);
    return c;
}

// Maps state numbers to clips. Most tests here leave the default state at 0 without giving it a
// clip, so they have to set AnimState before the first step. The name "Test" turns up again in the
// message expected for a missing state.
std::shared_ptr<AnimatorController> MakeController(std::map<int, ClipPtr> states, int defaultState = 0) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Test";
    c->states = std::move(states);
    c->defaultState = defaultState;
    return c;
}

// The hash and the plain name address the same parameter, so tests mix both forms: one may set by
// name and another by this value.
const int kAnimState = Animator::StringToHash("AnimState");

// Plain pointers into the world that made the object; nothing here deletes them, so a figure is of
// use only as long as its World lives.
struct AnimatedFigure {
    GameObject* object;
    Animator* animator;
    Receiver* receiver;
};

// Makes an object with one receiver and one animator. The controller may be null, which the
// parameter test relies on. The name "Figure" is part of the log messages that tests look for.
AnimatedFigure MakeFigure(World& world, ControllerPtr controller) {
    GameObject* o = world.CreateGameObject("Figure");
    auto* rec = o->AddComponent<Receiver>();
    auto* anim = o->AddComponent<Animator>();
    anim->controller = std::move(controller);
    return {o, anim, rec};
}

}  // namespace

// ---- Animator: events ---------------------------------------------------------------------------

struct EventCountCase {
    // Seconds from the clip's start, from 0 up to and including the clip's length of 0.5.
    float eventTime;
    int frames;
    int expected;
};

class AnimatorEventCount : public ::testing::TestWithParam<EventCountCase> {};

// A looping clip of 0.5 s, stepped at 1/60 s: an event fires once per loop at its time, the one
// at 0 also when the state is entered, the one at the clip's length at each loop's end.
TEST_P(AnimatorEventCount, FiresOncePerLoop) {
    const EventCountCase c = GetParam();
    World world;
    auto clip = MakeClip("Fire", 0.5f, true, {{c.eventTime, "Shot"}});
    AnimatedFigure f = MakeFigure(world, MakeController({{1, clip}}));
    f.receiver->Listen("Shot");
    f.animator->SetInteger("AnimState", 1);
    // 40 frames reach about 0.667 s and 100 frames about 1.667 s. With the event at 0.25 the
    // latter passes 0.25, 0.75 and 1.25 but not 1.75, hence 3.
    world.StepFrames(c.frames);
    EXPECT_EQ(f.receiver->calls["Shot"], c.expected);
}

// The frame counts end well away from the next event time, so rounding in the summed 1/60 s steps
// can't change a count. The events at 0 and at 0.5 differ by one call over the same frames: only
// the one at 0 also fires on entry.
INSTANTIATE_TEST_SUITE_P(Table, AnimatorEventCount,
                         ::testing::Values(EventCountCase{0.0f, 1, 1},     // entering fires the event at 0
                                           EventCountCase{0.0f, 40, 2},    // 0 and the wrap at 0.5
                                           EventCountCase{0.0f, 100, 4},   // 0, 0.5, 1.0, 1.5
                                           EventCountCase{0.25f, 10, 0},   // not reached yet
                                           EventCountCase{0.25f, 40, 1},   // 0.25
                                           EventCountCase{0.25f, 100, 3},  // 0.25, 0.75, 1.25
                                           EventCountCase{0.5f, 40, 1},    // the end of the first loop
                                           EventCountCase{0.5f, 100, 3}));

// A step that ends on the event's time fires it, and the following step, which starts there, must
// not fire it again. Otherwise a shot would be doubled or lost whenever a frame lands on the
// event.
TEST(Animator, EventOnTheExactFrameTimeFiresOnce) {
    World world;
    auto clip = MakeClip("Fire", 0.5f, true, {{0.25f, "Shot"}});
    AnimatedFigure f = MakeFigure(world, MakeController({{1, clip}}));
    f.receiver->Listen("Shot");
    f.animator->SetInteger(kAnimState, 1);
    // 0.125 is exact in binary, so the second advance lands exactly on the event's time.
    int expected[] = {0, 1, 1, 1, 1, 2, 2, 2, 2};
    for (int i = 0; i < 9; ++i) {
        // Advancing the animator directly gives exact step lengths. The times run 0.125, 0.25,
        // 0.375, 0.5 and so on, so the event is due at the second advance and, one loop later at
        // 0.75, at the sixth.
        f.animator->Advance(0.125f);
        EXPECT_EQ(f.receiver->calls["Shot"], expected[i]) << "after advance " << i + 1;
    }
}

TEST(Animator, NonLoopingClipFiresEachEventOnceAndHoldsItsEnd) {
    World world;
    auto clip = MakeClip("Throw", 0.5f, false, {{0.0f, "ShowWeapon"}, {0.3f, "Shot"}, {0.5f, "End"}});
    AnimatedFigure f = MakeFigure(world, MakeController({{3, clip}}));
    for (const char* n : {"ShowWeapon", "Shot", "End"}) f.receiver->Listen(n);
    f.animator->SetInteger(kAnimState, 3);
    // Two seconds, four times the clip's length, so an event repeated by wrapping or by resting on
    // the end would show as a count above 1.
    world.StepFrames(120);
    EXPECT_EQ(f.receiver->calls["ShowWeapon"], 1);
    EXPECT_EQ(f.receiver->calls["Shot"], 1);
    EXPECT_EQ(f.receiver->calls["End"], 1);
    // The time stays at the clip's length instead of growing with the frames to 2.0.
    EXPECT_FLOAT_EQ(f.animator->stateTime(), 0.5f);
}

TEST(Animator, OneFrameSpanningSeveralLoopsFiresEachLoop) {
    World world;
    auto clip = MakeClip("Fire", 0.1f, true, {{0.05f, "Shot"}});
    AnimatedFigure f = MakeFigure(world, MakeController({{1, clip}}));
    f.receiver->Listen("Shot");
    f.animator->SetInteger(kAnimState, 1);
    // Three whole loops of 0.1 s fit, and the 0.03 s left over stops short of the next event at
    // 0.05 in the fourth loop.
    f.animator->Advance(0.33f);  // a long hitch: 0.05, 0.15, 0.25
    EXPECT_EQ(f.receiver->calls["Shot"], 3);
    EXPECT_NEAR(f.animator->stateTime(), 0.03f, 1e-4f);
}

TEST(Animator, EventsReachEveryBehaviourOfTheObjectThatHasTheMethod) {
    World world;
    auto clip = MakeClip("Fire", 1.0f, true, {{0.1f, "Shot"}});
    AnimatedFigure f = MakeFigure(world, MakeController({{1, clip}}));
    auto* second = f.object->AddComponent<Receiver>();
    auto* deaf = f.object->AddComponent<Receiver>();  // registers nothing
    f.receiver->Listen("Shot");
    second->Listen("Shot");
    f.animator->SetInteger(kAnimState, 1);
    world.StepFrames(10);
    EXPECT_EQ(f.receiver->calls["Shot"], 1);
    EXPECT_EQ(second->calls["Shot"], 1);
    // Checked with empty() and not with calls["Shot"], since reading through [] would itself add
    // an entry.
    EXPECT_TRUE(deaf->calls.empty());
}

// Events are looked up once per clip and object; what changes the object later still counts: a
// receiver added, a method registered after the first loop, a receiver destroyed.
TEST(Animator, EventsFollowReceiversAddedRegisteredOrDestroyedAfterTheFirstLoop) {
    World world;
    // Both events lie well inside the loop, so it doesn't matter to the counts whether rounding
    // puts the thirtieth frame just before or just after the wrap at 0.5.
    auto clip = MakeClip("Fire", 0.5f, true, {{0.1f, "Shot"}, {0.3f, "Reload"}});
    AnimatedFigure f = MakeFigure(world, MakeController({{1, clip}}));
    f.receiver->Listen("Shot");
    f.animator->SetInteger(kAnimState, 1);
    world.StepFrames(30);  // one loop
    EXPECT_EQ(f.receiver->calls["Shot"], 1);
    auto* late = f.object->AddComponent<Receiver>();
    late->Listen("Shot");
    // The first loop's "Reload" found no receiver. Registering the method now must still bring in
    // the second loop's event, so the count is 1 after two loops and 2 after three.
    f.receiver->Listen("Reload");
    world.StepFrames(30);
    EXPECT_EQ(f.receiver->calls["Shot"], 2);
    EXPECT_EQ(f.receiver->calls["Reload"], 1);
    EXPECT_EQ(late->calls["Shot"], 1);
    // From here on the pointer must not be read; the checks below look only at the receiver that
    // stays. The remaining receiver has to go on getting its events after the other is gone.
    Destroy(late);
    world.StepFrames(30);
    EXPECT_EQ(f.receiver->calls["Shot"], 3);
    EXPECT_EQ(f.receiver->calls["Reload"], 2);
}

// One second holds four loops of 0.25 s, so the event comes up four times without a receiver, yet
// the message may appear only once. The capture is made before the first step so that it is there
// when the message is written.
TEST(Animator, EventWithoutReceiverIsLoggedOnce) {
    World world;
    LogCapture log;
    auto clip = MakeClip("Fire", 0.25f, true, {{0.1f, "Shot"}});
    AnimatedFigure f = MakeFigure(world, MakeController({{1, clip}}));
    f.animator->SetInteger(kAnimState, 1);
    world.StepFrames(60);
    EXPECT_EQ(log.CountOf("Animation event 'Shot' of clip 'Fire' on 'Figure' has no receiver"), 1u);
}

// ---- Animator: states ---------------------------------------------------------------------------

TEST(Animator, SettingTheSameStateAgainDoesNotRestartIt) {
    World world;
    auto clip = MakeClip("Run", 1.0f, true, {{0.0f, "Enter"}});
    AnimatedFigure f = MakeFigure(world, MakeController({{4, clip}}));
    f.receiver->Listen("Enter");
    f.animator->SetInteger(kAnimState, 4);
    // These 20 frames and the 10 below add up to half a second, short of the clip's end, so a
    // second "Enter" could come only from a restart and not from the loop wrapping.
    world.StepFrames(20);
    const float before = f.animator->stateTime();
    for (int i = 0; i < 10; ++i) {
        f.animator->SetInteger(kAnimState, 4);  // the player sets it at every physics step
        world.StepFrames(1);
    }
    // Had setting the same value restarted the clip, the time would be one frame, 1/60 s, rather
    // than 30/60 s.
    EXPECT_NEAR(f.animator->stateTime(), before + 10.0f / 60.0f, 1e-4f);
    EXPECT_EQ(f.receiver->calls["Enter"], 1);
}

TEST(Animator, ANewStateStartsItsClipAtZero) {
    World world;
    auto idle = MakeClip("Idle", 1.0f, true);
    auto fire = MakeClip("Fire", 1.0f, true, {{0.0f, "FireStart"}});
    AnimatedFigure f = MakeFigure(world, MakeController({{1, idle}, {2, fire}}));
    f.receiver->Listen("FireStart");
    f.animator->SetInteger(kAnimState, 1);
    world.StepFrames(30);
    EXPECT_EQ(f.animator->currentClip()->name, "Idle");

    // The state number and the time change as soon as the parameter is set, but the event at 0
    // waits for the next advance. The checks before the step cover the first half, those after it
    // the second.
    f.animator->SetInteger(kAnimState, 2);
    EXPECT_EQ(f.animator->currentState(), 2);  // at once
    EXPECT_EQ(f.animator->GetInteger("AnimState"), 2);
    EXPECT_FLOAT_EQ(f.animator->stateTime(), 0.0f);
    world.StepFrames(1);
    EXPECT_EQ(f.animator->currentClip()->name, "Fire");
    // The first advance in the new state spends its whole step there: the event at 0 fires and the
    // time moves on to 1/60 s in the same frame.
    EXPECT_NEAR(f.animator->stateTime(), 1.0f / 60.0f, 1e-6f);
    EXPECT_EQ(f.receiver->calls["FireStart"], 1);

    // Back and forth: every entry starts over and fires the event at 0 again.
    f.animator->SetInteger(kAnimState, 1);
    world.StepFrames(5);
    f.animator->SetInteger(kAnimState, 2);
    world.StepFrames(1);
    EXPECT_EQ(f.receiver->calls["FireStart"], 2);
}

// State 0 has a clip of its own here, so the test tells two things apart: a parameter that was
// never set reads 0, but that 0 must not be taken as a request for state 0. Otherwise "Death"
// would play in place of "Idle".
TEST(Animator, WithoutAnimStateTheDefaultStatePlays) {
    World world;
    auto idle = MakeClip("Idle", 1.0f, true);
    AnimatedFigure f = MakeFigure(world, MakeController({{0, MakeClip("Death", 1.0f, false)}, {6, idle}}, 6));
    world.StepFrames(3);
    ASSERT_NE(f.animator->currentClip(), nullptr);
    EXPECT_EQ(f.animator->currentClip()->name, "Idle");
    EXPECT_EQ(f.animator->GetInteger(kAnimState), 0);  // a parameter never set reads 0
}

TEST(Animator, AReceiverThatChangesStateEndsTheOldClipsEvents) {
    World world;
    // Both events share one time, and "Shot" comes first in the list. Its receiver changes the
    // state, so "Late", due in the same advance, has to be dropped.
    auto fire = MakeClip("Fire", 1.0f, true, {{0.1f, "Shot"}, {0.1f, "Late"}});
    auto hide = MakeClip("Hide", 1.0f, true, {{0.0f, "HideStart"}});
    AnimatedFigure f = MakeFigure(world, MakeController({{1, fire}, {2, hide}}));
    f.receiver->Listen("Late");
    f.receiver->Listen("HideStart");
    // Sets the parameter from inside the animator's own advance. The lambda holds the figure by
    // reference, which works because the world is stepped only within this test's body.
    f.receiver->RegisterMethod("Shot", [&] { f.animator->SetInteger(kAnimState, 2); });
    f.animator->SetInteger(kAnimState, 1);
    // The event at 0.1 s is due after about six frames. The limit of 30 lets a missing event end
    // in a failed check instead of an endless loop.
    int frames = 0;
    while (f.animator->currentState() != 2 && frames < 30) world.StepFrames(1), ++frames;
    ASSERT_EQ(f.animator->currentState(), 2);
    EXPECT_EQ(f.receiver->calls["Late"], 0);
    EXPECT_EQ(f.receiver->calls["HideStart"], 0);  // the new state starts on the next advance
    world.StepFrames(1);
    EXPECT_EQ(f.receiver->calls["HideStart"], 1);
    EXPECT_NEAR(f.animator->stateTime(), 1.0f / 60.0f, 1e-6f);
}

// A state number the controller doesn't know is still accepted as the parameter's value; what
// follows is a message naming both the object and the controller, and a null current clip.
TEST(Animator, StateWithoutClipIsReportedAndPlaysNothing) {
    World world;
    LogCapture log;
    AnimatedFigure f = MakeFigure(world, MakeController({{1, MakeClip("Idle", 1.0f, true)}}));
    f.animator->SetInteger(kAnimState, 9);
    world.StepFrames(2);
    EXPECT_EQ(f.animator->currentClip(), nullptr);
    EXPECT_TRUE(log.Contains("Animator on 'Figure': controller 'Test' has no state 9"));
}

TEST(Animator, OnlyObjectsActiveInTheSceneAdvance) {
    World world;
    GameObject* parent = world.CreateGameObject("Squad");
    auto clip = MakeClip("Fire", 0.5f, true, {{0.25f, "Shot"}});
    AnimatedFigure f = MakeFigure(world, MakeController({{1, clip}}));
    // Only the parent is switched on and off below. The figure's own flag is left alone, so this
    // checks that activity is judged through the whole chain of parents.
    f.object->transform().SetParent(&parent->transform());
    f.receiver->Listen("Shot");
    f.animator->SetInteger(kAnimState, 1);
    world.StepFrames(6);
    const float t = f.animator->stateTime();
    // Hidden at 0.1 s, before the event at 0.25. The 60 hidden frames would pass it twice if they
    // counted; after showing the parent again, 12 frames bring the time to 0.3 s and the event
    // fires once.
    parent->SetActive(false);
    world.StepFrames(60);
    EXPECT_FLOAT_EQ(f.animator->stateTime(), t);
    EXPECT_EQ(f.receiver->calls["Shot"], 0);
    parent->SetActive(true);
    world.StepFrames(12);
    EXPECT_EQ(f.receiver->calls["Shot"], 1);
}

// ---- Animator: tracks ---------------------------------------------------------------------------

struct TrackCase {
    // The one property the track animates. The expected values for the other two are the rest
    // pose: position 0, no rotation, scale 1.
    AnimationTrack::Property property;
    Vector3 expectedLocalPosition;
    Quaternion expectedLocalRotation;
    Vector3 expectedLocalScale;
};

class AnimatorTrack : public ::testing::TestWithParam<TrackCase> {};

// Keys (0 s: 0) and (1 s: (2, 90, 4)); at 0.5 s the child is half way on the animated property and
// untouched on the others.
TEST_P(AnimatorTrack, MovesTheNamedChildLinearlyBetweenKeys) {
    const TrackCase c = GetParam();
    World world;
    auto clip = MakeClip("Swing", 1.0f, false);
    AnimationTrack track;
    track.node = "Arm";
    track.property = c.property;
    track.times = {0.0f, 1.0f};
    // Scale starts from 1 rather than 0, so its half-way value is the mean of 1 and the second
    // key: (1 + 2) / 2 = 1.5, (1 + 90) / 2 = 45.5 and (1 + 4) / 2 = 2.5.
    Vector3 from = c.property == AnimationTrack::Property::LocalScale ? Vector3(1.0f) : Vector3(0.0f);
    track.values = {from, {2.0f, 90.0f, 4.0f}};
    clip->tracks.push_back(track);
    AnimatedFigure f = MakeFigure(world, MakeController({{1, clip}}));
    GameObject* body = world.CreateGameObject("Body", &f.object->transform());
    GameObject* arm = world.CreateGameObject("Arm", &body->transform());  // a grandchild: found by name below
    f.animator->SetInteger(kAnimState, 1);
    f.animator->Advance(0.5f);
    Transform& t = arm->transform();
    EXPECT_NEAR(glm::distance(t.localPosition(), c.expectedLocalPosition), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means the rotations agree.
    EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), c.expectedLocalRotation)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(t.localScale(), c.expectedLocalScale), 0.0f, 1e-5f);
    // The node between the figure and the arm isn't named by the track and must stay where it was.
    EXPECT_EQ(body->transform().localPosition(), Vector3(0.0f));
}

// Half way from (0, 0, 0) to (2, 90, 4) is (1, 45, 2). For the angles, that mean is taken first
// and then turned into a rotation.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorTrack,
    ::testing::Values(
        TrackCase{AnimationTrack::Property::LocalPosition, {1.0f, 45.0f, 2.0f}, Identity(), Vector3(1.0f)},
        TrackCase{AnimationTrack::Property::LocalEulerAngles, Vector3(0.0f), Euler({1.0f, 45.0f, 2.0f}), Vector3(1.0f)},
        TrackCase{AnimationTrack::Property::LocalScale, Vector3(0.0f), Identity(), {1.5f, 45.5f, 2.5f}}));

// Rotation keys are turned into rotations once; between keys the node still turns the way the
// angles describe, however far one step turns (a token's whole spin from 0 to 360 degrees).
struct TurnCase {
    const char* name;
    Vector3 from, to;  // [degrees] the keys at 0 s and 1 s
    float at;          // [s]
};

class AnimatorTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(AnimatorTurn, FollowsTheAnglesBetweenKeys) {
    const TurnCase c = GetParam();
    World world;
    auto clip = MakeClip("Turn", 1.0f, false);
    clip->tracks.push_back({"Arm", AnimationTrack::Property::LocalEulerAngles, {0.0f, 1.0f}, {c.from, c.to}});
    AnimatedFigure f = MakeFigure(world, MakeController({{1, clip}}));
    GameObject* arm = world.CreateGameObject("Arm", &f.object->transform());
    f.animator->SetInteger(kAnimState, 1);
    f.animator->Advance(c.at);
    // The angles are mixed first and the result is then turned into a rotation. For 0 to 360
    // degrees at 0.25 that gives 90 degrees, whereas mixing the two end rotations would not turn
    // the node, as both stand for the same pose.
    const Quaternion expected = Euler(c.from + (c.to - c.from) * c.at);
    // The angle between two unit quaternions is twice the arc cosine of their dot product.
    // Rounding can push the product slightly above 1, where acos yields NaN, so it is capped.
    const float degreesOff =
        glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(arm->transform().localRotation(), expected)))));
    // Near a dot product of 1 the arc cosine magnifies rounding: an error of 1e-7 already reads as
    // about 0.05 degrees, so a much tighter limit would fail on float noise.
    EXPECT_LT(degreesOff, 0.1f) << c.name;
}

// The half turn backwards passes through 0 degrees, since 90 - 180 * 0.5 = 0. Its end rotations
// lie 180 degrees apart, so they alone don't tell which way to turn; the angles do.
INSTANTIATE_TEST_SUITE_P(Table, AnimatorTurn,
                         ::testing::Values(TurnCase{"a key itself", {10, 20, 30}, {50, 60, 70}, 0.0f},
                                           TurnCase{"a quarter of a full spin", {0, 0, 0}, {0, 360, 0}, 0.25f},
                                           TurnCase{"three quarters of a full spin", {0, 0, 0}, {0, 360, 0}, 0.75f},
                                           TurnCase{"half of a half turn backwards", {0, 90, 0}, {0, -90, 0}, 0.5f},
                                           TurnCase{"between two keys on every axis", {0, 0, 0}, {40, 80, 20}, 0.37f},
                                           TurnCase{"a small swing", {-5, 0, 0}, {5, 0, 0}, 0.6f}));

// A track whose keys all hold one value still poses its node every frame, at the ends and between
// keys alike: whatever turned or moved the node meanwhile is put back, as with any other track.
TEST(Animator, AHeldTrackPutsItsNodeBackEveryFrame) {
    World world;
    auto clip = MakeClip("Aim", 1.0f, true);
    AnimationTrack turn;
    turn.node = "Arm";
    turn.property = AnimationTrack::Property::LocalEulerAngles;
    turn.times = {0.0f, 0.5f, 1.0f};
    turn.values = {{0.0f, 30.0f, 0.0f}, {0.0f, 30.0f, 0.0f}, {0.0f, 30.0f, 0.0f}};
    // Copies the node name and the key times; only the property and the values are replaced below.
    AnimationTrack place = turn;
    place.property = AnimationTrack::Property::LocalPosition;
    place.values = {{0.0f, 1.5f, -0.0f}, {0.0f, 1.5f, -0.0f}, {0.0f, 1.5f, -0.0f}};
    clip->tracks = {turn, place};
    AnimatedFigure f = MakeFigure(world, MakeController({{1, clip}}));
    GameObject* arm = world.CreateGameObject("Arm", &f.object->transform());
    f.animator->SetInteger(kAnimState, 1);
    // The clip times reached are 0, 0.25, 0.5, 0.9 and about 1.0. The first step has no length and
    // must still pose the node.
    for (float step : {0.0f, 0.25f, 0.25f, 0.4f, 0.1f}) {  // at the start, between keys, on a key, at the end
        // The node is disturbed before each advance, so a track that skipped its write because its
        // value hadn't changed would leave -80 degrees and the shifted position behind.
        arm->transform().setLocalRotation(Euler({0.0f, -80.0f, 0.0f}));
        arm->transform().setLocalPosition(Vector3(3.0f, 0.0f, 0.0f));
        f.animator->Advance(step);
        SCOPED_TRACE(f.animator->stateTime());
        EXPECT_NEAR(std::abs(glm::dot(arm->transform().localRotation(), Euler({0.0f, 30.0f, 0.0f}))), 1.0f, 1e-6f);
        EXPECT_NEAR(glm::distance(arm->transform().localPosition(), Vector3(0.0f, 1.5f, 0.0f)), 0.0f, 1e-6f);
    }
}

TEST(Animator, TrackHoldsItsLastKeyAtTheEndOfANonLoopingClip) {
    World world;
    auto clip = MakeClip("Raise", 1.0f, false);
    // The last key lies at 0.5 s in a clip of 1 s, so the hold starts inside the clip and goes on
    // past its end. At 0.25 s the flag is half way up, at 3.5 / 2 = 1.75.
    clip->tracks.push_back(
        {"Flag", AnimationTrack::Property::LocalPosition, {0.0f, 0.5f}, {Vector3(0.0f), {0, 3.5f, 0}}});
    AnimatedFigure f = MakeFigure(world, MakeController({{1, clip}}));
    GameObject* flag = world.CreateGameObject("Flag", &f.object->transform());
    f.animator->SetInteger(kAnimState, 1);
    world.StepFrames(15);  // 0.25 s
    EXPECT_NEAR(flag->transform().localPosition().y, 1.75f, 1e-3f);
    world.StepFrames(120);
    EXPECT_FLOAT_EQ(flag->transform().localPosition().y, 3.5f);
}

TEST(Animator, TrackOfAMissingNodeIsReportedAndSkipped) {
    World world;
    LogCapture log;
    auto clip = MakeClip("Swing", 1.0f, true);
    clip->tracks.push_back(
        {"Nobody", AnimationTrack::Property::LocalPosition, {0.0f, 1.0f}, {Vector3(0.0f), Vector3(1.0f)}});
    AnimatedFigure f = MakeFigure(world, MakeController({{1, clip}}));
    f.animator->SetInteger(kAnimState, 1);
    world.StepFrames(3);
    EXPECT_TRUE(log.Contains("Animation clip 'Swing' on 'Figure': no child node 'Nobody'; its track is skipped"));
    // The track must not fall back to moving the figure itself when its node isn't found.
    EXPECT_EQ(f.object->transform().localPosition(), Vector3(0.0f));
}

TEST(Animator, ParametersAreKeptByName) {
    World world;
    AnimatedFigure f = MakeFigure(world, nullptr);
    // The second string is put together at run time, so equal hashes show that the characters
    // count and not the address of a literal. The next check shows that case matters.
    EXPECT_EQ(Animator::StringToHash("AnimState"), Animator::StringToHash(std::string("Anim") + "State"));
    EXPECT_NE(Animator::StringToHash("AnimState"), Animator::StringToHash("animstate"));
    f.animator->SetInteger("Speed", 3);
    f.animator->SetInteger("AnimState", 5);
    EXPECT_EQ(f.animator->GetInteger("Speed"), 3);
    EXPECT_EQ(f.animator->GetInteger("AnimState"), 5);
    EXPECT_EQ(f.animator->GetInteger("Missing"), 0);
    world.StepFrames(2);  // no controller: nothing to play, nothing breaks
    EXPECT_EQ(f.animator->currentClip(), nullptr);
}

// ---- Clip player --------------------------------------------------------------------------------

namespace {
struct Helicopter {
    GameObject* object;
    Animation* anim;
};
// Automatic play is left alone, so the tests start with nothing playing. The default clip is given
// by name and is the one that Play() without an argument starts.
Helicopter MakeHelicopter(World& world) {
    GameObject* o = world.CreateGameObject("Helicopter");
    auto* a = o->AddComponent<Animation>();
    a->clips = {MakeClip("HelicopterArmory", 2.0f, true), MakeClip("HelicopterArmoryIdle", 1.0f, true),
                MakeClip("Land", 0.5f, false)};
    a->defaultClip = "HelicopterArmoryIdle";
    return {o, a};
}
}  // namespace

TEST(ClipPlayer, PlayStartsTheNamedClipAndStopsTheOthers) {
    World world;
    Helicopter h = MakeHelicopter(world);
    EXPECT_FALSE(h.anim->isPlaying());
    ASSERT_TRUE(h.anim->Play("HelicopterArmory"));
    EXPECT_TRUE(h.anim->IsPlaying("HelicopterArmory"));
    world.StepFrames(30);
    EXPECT_NEAR(h.anim->playTime(), 0.5f, 1e-4f);

    ASSERT_TRUE(h.anim->Play());  // the default clip
    EXPECT_TRUE(h.anim->IsPlaying("HelicopterArmoryIdle"));
    EXPECT_FALSE(h.anim->IsPlaying("HelicopterArmory"));
    EXPECT_FLOAT_EQ(h.anim->playTime(), 0.0f);

    world.StepFrames(10);
    // Unlike an animator set to its current state again, the clip player starts over when asked
    // for the clip it is already playing.
    ASSERT_TRUE(h.anim->Play("HelicopterArmoryIdle"));  // playing it again restarts it
    EXPECT_FLOAT_EQ(h.anim->playTime(), 0.0f);
}

TEST(ClipPlayer, StopEndsPlayback) {
    World world;
    Helicopter h = MakeHelicopter(world);
    h.anim->Play("HelicopterArmory");
    // Stopping by name acts only if that clip is the one playing; Stop() without a name, used
    // below, ends whichever is.
    h.anim->Stop("HelicopterArmoryIdle");  // not the playing one: nothing happens
    EXPECT_TRUE(h.anim->IsPlaying("HelicopterArmory"));
    h.anim->Stop("HelicopterArmory");
    EXPECT_FALSE(h.anim->isPlaying());
    h.anim->Play("HelicopterArmoryIdle");
    h.anim->Stop();
    EXPECT_FALSE(h.anim->IsPlaying("HelicopterArmoryIdle"));
    world.StepFrames(5);
    EXPECT_FALSE(h.anim->isPlaying());
}

TEST(ClipPlayer, LoopingClipsLoopAndOthersEndAfterTheirLength) {
    World world;
    Helicopter h = MakeHelicopter(world);
    h.anim->Play("HelicopterArmoryIdle");
    world.StepFrames(150);  // 2.5 loops
    EXPECT_TRUE(h.anim->IsPlaying("HelicopterArmoryIdle"));
    EXPECT_NEAR(h.anim->playTime(), 0.5f, 1e-3f);

    h.anim->Play("Land");
    // 29 frames come to about 0.483 s and 31 to about 0.517 s, either side of the clip's 0.5 s.
    // The thirtieth frame is stepped over without a check because rounding decides there.
    world.StepFrames(29);
    EXPECT_TRUE(h.anim->IsPlaying("Land"));
    world.StepFrames(2);
    EXPECT_FALSE(h.anim->IsPlaying("Land"));
    EXPECT_FALSE(h.anim->isPlaying());
}

TEST(ClipPlayer, UnknownClipIsReportedAndChangesNothing) {
    World world;
    LogCapture log;
    Helicopter h = MakeHelicopter(world);
    h.anim->Play("HelicopterArmory");
    EXPECT_FALSE(h.anim->Play("Hover"));
    EXPECT_TRUE(log.Contains("Animation on 'Helicopter': no clip 'Hover'"));
    // A failed Play must return before it stops or replaces the current clip.
    EXPECT_TRUE(h.anim->IsPlaying("HelicopterArmory"));
}

TEST(ClipPlayer, PlayAutomaticallyStartsTheDefaultClipAndTracksMoveChildren) {
    World world;
    GameObject* building = world.CreateGameObject("Barracks");
    GameObject* roof = world.CreateGameObject("Roof", &building->transform());
    auto* a = building->AddComponent<Animation>();
    auto breath = MakeClip("Breath", 1.0f, true);
    breath->tracks.push_back({"Roof",
                              AnimationTrack::Property::LocalScale,
                              {0.0f, 0.5f, 1.0f},
                              {Vector3(1.0f), Vector3(1.2f), Vector3(1.0f)}});
    a->clips = {breath};
    // Set after the component was added, so the start can't be tied to adding it; it has to happen
    // by the first step. At 0.25 s the roof is half way from 1.0 to 1.2, at 1.1.
    a->playAutomatically = true;
    world.StepFrames(15);  // 0.25 s
    EXPECT_TRUE(a->IsPlaying("Breath"));
    EXPECT_NEAR(roof->transform().localScale().x, 1.1f, 1e-3f);
}

// ---- Particle emitters --------------------------------------------------------------------------

struct ParticleCase {
    const char* name;
    bool loop;
    float duration;
    float lifetime;
    int stopAtFrame;  // -1: never stopped
    int frames;
    // Playing covers the time in which the emitter still runs; alive also covers the particles it
    // leaves behind, for up to one lifetime after the end or the stop.
    bool playing;
    bool alive;
};

class ParticleTiming : public ::testing::TestWithParam<ParticleCase> {};

TEST_P(ParticleTiming, PlayingAndAliveFollowDurationAndLifetime) {
    const ParticleCase c = GetParam();
    World world;
    auto* ps = world.CreateGameObject("Effect")->AddComponent<ParticleSystem>();
    ps->loop = c.loop;
    ps->duration = c.duration;
    ps->startLifetime = c.lifetime;
    ps->Play();
    for (int i = 0; i < c.frames; ++i) {
        // Stops before the step of that number is taken, so a value of 60 stops the emitter at 1.0
        // s.
        if (i == c.stopAtFrame) ps->Stop();
        world.StepFrames(1);
    }
    EXPECT_EQ(ps->isPlaying(), c.playing) << c.name;
    EXPECT_EQ(ps->isAlive(), c.alive) << c.name;
}

// With a duration of 1 s and a lifetime of 0.5 s, the last particles are gone at 1.5 s: 70 frames
// (1.17 s) are still alive, 95 frames (1.58 s) are not. A stop at frame 60 gives the same limit.
// The marker has until 4 s.
INSTANTIATE_TEST_SUITE_P(
    Table, ParticleTiming,
    ::testing::Values(ParticleCase{"within duration", false, 1.0f, 0.5f, -1, 50, true, true},
                      ParticleCase{"after duration, particles live on", false, 1.0f, 0.5f, -1, 70, false, true},
                      ParticleCase{"after duration and lifetime", false, 1.0f, 0.5f, -1, 95, false, false},
                      ParticleCase{"looping outlasts its duration", true, 1.0f, 0.5f, -1, 300, true, true},
                      ParticleCase{"stopped, lifetime running", true, 1.0f, 0.5f, 60, 80, false, true},
                      ParticleCase{"stopped, lifetime over", true, 1.0f, 0.5f, 60, 95, false, false},
                      // the danger-zone marker: runs as long as the flight, particles as long
                      ParticleCase{"marker 2 s at 1.9 s", false, 2.0f, 2.0f, -1, 114, true, true},
                      ParticleCase{"marker 2 s at 2.1 s", false, 2.0f, 2.0f, -1, 126, false, true}));

TEST(ParticleSystem, PlayRestartsWithAFreshSeed) {
    World world;
    auto* ps = world.CreateGameObject("Flash")->AddComponent<ParticleSystem>();
    ps->Play();
    const unsigned first = ps->seed();
    world.StepFrames(20);
    ps->Stop();
    EXPECT_FLOAT_EQ(ps->stopTime(), ps->time());
    ps->Play();
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    // A negative stop time means the emitter hasn't been stopped since its last Play.
    EXPECT_LT(ps->stopTime(), 0.0f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NE(ps->seed(), first);
}

TEST(ParticleSystem, StopBeforePlayAndWhileStoppedDoesNothing) {
    World world;
    auto* ps = world.CreateGameObject("Smoke")->AddComponent<ParticleSystem>();
    ps->Stop();
    EXPECT_FALSE(ps->isAlive());
    ps->Play();
    world.StepFrames(10);
    ps->Stop();
    // A second Stop must not move this time forward, as that would make the particles seem to live
    // longer than their lifetime.
    const float stoppedAt = ps->stopTime();
    world.StepFrames(10);
    ps->Stop();
    EXPECT_FLOAT_EQ(ps->stopTime(), stoppedAt);
}

TEST(ParticleSystem, PlayOnAwakeReplaysAtEachActivation) {
    World world;
    GameObject* o = world.CreateGameObject("Explosion");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = true;
    world.StepFrames(1);
    EXPECT_TRUE(ps->isPlaying());
    world.StepFrames(120);
    EXPECT_FALSE(ps->isAlive());
    o->SetActive(false);  // back into the pool: nothing left to draw
    EXPECT_FALSE(ps->isAlive());
    // Activation alone starts the effect: the checks below come before any further step and
    // already expect it to be playing from 0.
    o->SetActive(true);  // taken from the pool again
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    world.StepFrames(30);  // runs again, though it had nothing left to show before
    EXPECT_NEAR(ps->time(), 0.5f, 1e-3f);
}

TEST(ParticleSystem, WithoutPlayOnAwakeActivationDoesNotPlay) {
    World world;
    GameObject* o = world.CreateGameObject("Sparkle");
    auto* ps = o->AddComponent<ParticleSystem>();
    world.StepFrames(2);
    o->SetActive(false);
    o->SetActive(true);
    world.StepFrames(2);
    EXPECT_FALSE(ps->isAlive());
}

TEST(AnimationSystem, PartsLeaveTheirWorldWhenDestroyed) {
    World world;
    GameObject* o = world.CreateGameObject("Effect");
    o->AddComponent<ParticleSystem>();
    o->AddComponent<Animator>();
    o->AddComponent<Animation>();
    EXPECT_EQ(world.animation().particleSystems().size(), 1u);
    // The removal is checked after a step, not right after the call. The step after that makes
    // sure that the animation update no longer reaches for the parts.
    world.Destroy(o);
    world.StepFrames(1);
    EXPECT_TRUE(world.animation().particleSystems().empty());
    world.StepFrames(1);  // nothing dangling is advanced
}

// Hidden parts are passed over in blocks; whatever the pattern of hidden and shown parts, the
// shown ones advance in creation order, and one shown during the update by an earlier part's
// event advances in the same update when it comes later in the list, in the next when earlier.
class ShotLog final : public Behaviour {
  public:
    // The index and the list of objects to show are copied into the handler, but the log is held
    // by pointer and has to outlive the steps. The index is logged before the others are shown, so
    // the log keeps the order of advancing.
    void Listen(int index, std::vector<int>* log, std::vector<GameObject*> toShow) {
        RegisterMethod("Shot", [index, log, toShow] {
            log->push_back(index);
            for (GameObject* o : toShow) o->SetActive(true);
        });
    }
};

TEST(AnimationSystem, ShownPartsAdvanceInCreationOrderWhateverIsHiddenAroundThem) {
    World world;
    auto clip = MakeClip("Idle", 10.0f, true, {{0.0f, "Shot"}});  // fires as the state is entered
    auto controller = MakeController({{1, clip}});
    constexpr int kFigures = 30;  // three full blocks of eight and a part block
    std::vector<GameObject*> figures;
    std::vector<ShotLog*> logs;
    for (int i = 0; i < kFigures; ++i) {
        GameObject* o = world.CreateGameObject("Figure" + std::to_string(i));
        logs.push_back(o->AddComponent<ShotLog>());
        auto* anim = o->AddComponent<Animator>();
        anim->controller = controller;
        anim->SetInteger(kAnimState, 1);
        figures.push_back(o);
    }
    std::vector<int> log;
    // Figure 8 shows 10, in its own block of 8 to 15, and 26, in a later block; both are still
    // ahead in this update. Figure 19 shows 3, which the update has already passed.
    const std::map<int, std::vector<int>> shows = {{8, {10, 26}}, {19, {3}}};
    // A second loop is needed because a figure may show one created after it: figure 8 needs the
    // pointers to 10 and 26.
    for (int i = 0; i < kFigures; ++i) {
        std::vector<GameObject*> toShow;
        if (auto it = shows.find(i); it != shows.end())
            for (int j : it->second) toShow.push_back(figures[j]);
        logs[i]->Listen(i, &log, toShow);
    }
    // Picked at the edges of the blocks: 0 and 7 are the ends of the first, 8 opens the second, 19
    // lies inside the third and 29 is the last of the part block.
    const std::set<int> shown = {0, 7, 8, 19, 29};
    for (int i = 0; i < kFigures; ++i) figures[i]->SetActive(shown.count(i) > 0);

    world.StepFrames(1);
    EXPECT_EQ(log, (std::vector<int>{0, 7, 8, 10, 19, 26, 29}));
    world.StepFrames(1);
    // Only 3 is added. The event at 0 fires on entering the state, and the clip is 10 s long, so
    // the figures that already advanced don't log again.
    EXPECT_EQ(log, (std::vector<int>{0, 7, 8, 10, 19, 26, 29, 3}));
    for (int i = 0; i < kFigures; ++i) {
        // Figures still hidden must have kept their time at 0, which the log alone wouldn't show
        // for a part that advanced without firing.
        const bool advanced = figures[i]->GetComponent<Animator>()->stateTime() > 0.0f;
        EXPECT_EQ(advanced, shown.count(i) > 0 || i == 10 || i == 26 || i == 3) << "figure " << i;
    }
}

// ---- Curves -------------------------------------------------------------------------------------

struct CurveCase {
    float t;
    float expected;
};

class CurveEvaluate : public ::testing::TestWithParam<CurveCase> {};

// A mortar-like arc: launch height 1, top 5 at the middle (flat there), ground 0 at 1.
TEST_P(CurveEvaluate, HermiteBetweenKeysAndClampedOutside) {
    const CurveCase c = GetParam();
    // Each key holds time, value, incoming tangent and outgoing tangent. The keys are given out of
    // order on purpose of the check: the curve has to order them by time itself before it looks up
    // a segment.
    AnimationCurve arc({{0.5f, 5.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 16.0f, 16.0f}, {1.0f, 0.0f, -20.0f, -20.0f}});
    EXPECT_NEAR(arc.Evaluate(c.t), c.expected, 1e-4f) << "t = " << c.t;
}

// At 0.25, with a segment length of 0.5: 0.5 * 1 + 0.125 * 0.5 * 16 + 0.5 * 5 = 4. At 0.75: 0.5 *
// 5 + 0.125 * 0.5 * 20 = 3.75.
INSTANTIATE_TEST_SUITE_P(Table, CurveEvaluate,
                         ::testing::Values(CurveCase{-1.0f, 1.0f},  // before the first key
                                           CurveCase{0.0f, 1.0f},
                                           // mid-segment: 0.5 v0 + 0.125 dt m0 + 0.5 v1 - 0.125 dt m1
                                           CurveCase{0.25f, 4.0f}, CurveCase{0.5f, 5.0f}, CurveCase{0.75f, 3.75f},
                                           CurveCase{1.0f, 0.0f},
                                           CurveCase{1.02f, 0.0f},  // the last step's progress beyond 1
                                           CurveCase{50.0f, 0.0f}));

TEST(AnimationCurve, SpecialCurves) {
    // A curve without keys reads 0, and a curve with a single key, below, reads that key's value
    // at whatever time is asked.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    AnimationCurve one({{2.0f, 7.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(one.Evaluate(-5.0f), 7.0f);
    EXPECT_FLOAT_EQ(one.Evaluate(5.0f), 7.0f);

    // The arguments are start time, start value, end time and end value, so the slope is (5 - 1) /
    // 2 = 2 and the value at 0.5 is 1 + 2 * 0.5 = 2. Beyond the end it stays at 5.
    AnimationCurve line = AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 5.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 4.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(3.0f), 5.0f);

    // Flat tangents give the smooth step.
    AnimationCurve smooth({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // The smooth step is 3t² - 2t³, which at 0.25 gives 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);

    // An infinite tangent holds the value until the next key.
    const float inf = std::numeric_limits<float>::infinity();
    // The infinity is in the first key's outgoing tangent. Put into the blending formula it would
    // give an infinite or undefined result, so the segment must be treated as a hold; at the next
    // key's own time the new value applies.
    AnimationCurve step({{0.0f, 2.0f, 0.0f, inf}, {1.0f, 3.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 2.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 3.0f);

    // NaN compares false with every key time, so it needs a defined answer: the value of the first
    // key, here 1.
    EXPECT_FLOAT_EQ(line.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}
