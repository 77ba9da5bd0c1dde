// The scene's lifecycle: creation, start, update order, activation, destruction and handles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/world.h"

using namespace engine;

namespace {

// Where Traced reports to. AddComponent is given no arguments here, so the behaviours reach the
// list through this global, which must point to a live vector whenever a callback can run.
std::vector<std::string>* gTrace = nullptr;

// Records "tag.Callback" for each lifecycle call. The tag is read at the moment of the call, so it
// has to be set before Awake, which is why the tests create these inside a build.
struct Traced : Behaviour {
    std::string tag;
    void Awake() override { gTrace->push_back(tag + ".Awake"); }
    void Start() override { gTrace->push_back(tag + ".Start"); }
    void Update() override { gTrace->push_back(tag + ".Update"); }
    void OnEnable() override { gTrace->push_back(tag + ".OnEnable"); }
    void OnDisable() override { gTrace->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { gTrace->push_back(tag + ".OnDestroy"); }
};

struct WorldTest : ::testing::Test {
    // Must stay declared before the world: members are destroyed in reverse order, so callbacks
    // raised while the world is torn down still find a live vector.
    std::vector<std::string> trace;
    World world;
    WorldTest() { gTrace = &trace; }
    // The body runs before the members are destroyed, so callbacks from the world's teardown go to
    // this fixture's own list.
    ~WorldTest() override { gTrace = &trace; }

    // Builds nest. Inside an outer BeginBuild the EndBuild here wakes nothing and Awake waits for
    // the outer one; called alone, Awake and OnEnable have run by the time this returns. The world
    // owns the result.
    Traced* Make(const std::string& tag, Transform* parent = nullptr) {
        world.BeginBuild();  // so the tag is set before Awake reports it
        auto* t = world.CreateGameObject(tag, parent)->AddComponent<Traced>();
        t->tag = tag;
        world.EndBuild();
        return t;
    }
    static ObjectTemplate TracedPair() {
        ObjectTemplate t;
        t.name = "pair";
        // The tags are assigned after AddComponent returns, so they show up in the trace only if
        // Instantiate holds Awake back until this function is done.
        t.build = [](GameObject& root) {
            root.AddComponent<Traced>()->tag = "root";
            auto* child = root.world().CreateGameObject("child", &root.transform());
            child->AddComponent<Traced>()->tag = "child";
        };
        return t;
    }
};

}  // namespace

TEST_F(WorldTest, InAScopedBuildEveryCreationRunsBeforeAnyStart) {
    world.BeginBuild();
    Make("a");
    Make("b");
    EXPECT_TRUE(trace.empty()) << "Awake waits for the end of the build";
    world.EndBuild();
    world.StepFrames(1);
    // An object gets Awake and OnEnable together before the next one wakes, and both Starts come
    // before the first Update.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                               "a.Update", "b.Update"}));
}

TEST_F(WorldTest, InstantiateWakesTheWholeTreeAfterBuildingIt) {
    ObjectTemplate t = TracedPair();
    // The template's fields are all set by the time Awake runs, children included.
    GameObject* root = world.Instantiate(t, Vector3(1, 2, 3), Identity());
    // Awake and OnEnable for the root, then the same for the child. The ASSERT ends the test on
    // another size, which keeps the indexing below in range.
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[0], "root.Awake");
    EXPECT_EQ(trace[2], "child.Awake");
    EXPECT_EQ(root->transform().position(), Vector3(1, 2, 3));
    // The child was given no offset, so its world position is the root's.
    EXPECT_EQ(root->transform().GetChild(0)->position(), Vector3(1, 2, 3));
}

TEST_F(WorldTest, ObjectsMadeDuringAnUpdateStartNextFrame) {
    struct Spawner : Behaviour {
        WorldTest* test;
        bool done = false;
        void Update() override {
            // Without the flag the second frame would make another "late", and its wake entries
            // would join the ones checked below.
            if (done) return;
            done = true;
            test->Make("late");
        }
    };
    // The pointer has no initial value. Setting it here is in time, because only Update reads it
    // and that waits for StepFrames.
    world.CreateGameObject("s")->AddComponent<Spawner>()->test = this;
    world.StepFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    world.StepFrames(1);
    EXPECT_EQ(trace.back(), "late.Update");
    // Entries 0 and 1 are the wake-up from the first frame, so Start opens the second frame for
    // this object and its first Update follows in that same frame.
    EXPECT_EQ(trace[2], "late.Start");
}

TEST_F(WorldTest, InactiveObjectsNeitherStartNorUpdateUntilActivated) {
    Traced* t = Make("x");
    t->gameObject().SetActive(false);
    world.StepFrames(3);
    // The object was active when made, so it woke and was enabled before SetActive(false) disabled
    // it. The three frames then add nothing.
    EXPECT_EQ(trace, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.OnDisable"}));
    t->gameObject().SetActive(true);
    world.StepFrames(1);
    EXPECT_EQ(trace.back(), "x.Update");
    EXPECT_EQ(trace[trace.size() - 2], "x.Start");
}

TEST_F(WorldTest, DeactivatingAParentDeactivatesItsChildrenInTheHierarchy) {
    Traced* parent = Make("p");
    Traced* child = Make("c", &parent->transform());
    trace.clear();
    parent->gameObject().SetActive(false);
    // The child's own flag stays untouched; only the state combined with its parents changes. That
    // is what lets it become active again below without a SetActive call.
    EXPECT_TRUE(child->gameObject().activeSelf());
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_EQ(trace, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    // A child re-parented out of an inactive parent becomes active again.
    child->transform().SetParent(nullptr);
    EXPECT_TRUE(child->gameObject().activeInHierarchy());
}

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsThenReadEmpty) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        bool sawVictimAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            world().Destroy(victim.get());
            // Read straight after Destroy, within the same Update, to record whether the object
            // outlives the call.
            sawVictimAfterDestroy = static_cast<bool>(victim);
        }
    };
    Traced* victim = Make("v");
    Ref<GameObject> ref = &victim->gameObject();
    // A second handle, to the component. Only the object is destroyed, yet both handles have to
    // read empty afterwards.
    Ref<Traced> behaviourRef = victim;
    auto* k = world.CreateGameObject("k")->AddComponent<Killer>();
    k->victim = ref;
    world.StepFrames(1);
    EXPECT_TRUE(k->sawVictimAfterDestroy) << "still there until the end of the frame";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(behaviourRef);
    EXPECT_EQ(trace.back(), "v.OnDestroy");
}

TEST_F(WorldTest, DestroyingTwiceIsHarmlessAndChildrenGoWithTheirParent) {
    Traced* parent = Make("p");
    Traced* child = Make("c", &parent->transform());
    Ref<Traced> childRef = child;
    world.Destroy(&parent->gameObject());
    world.Destroy(&parent->gameObject());
    world.Destroy(&child->gameObject());
    world.StepFrames(1);
    EXPECT_FALSE(childRef);
    int destroyed = 0;
    for (auto& line : trace) destroyed += line.ends_with(".OnDestroy");
    // Three Destroy calls in one frame reach two behaviours, the child both directly and through
    // its parent, and OnDestroy must still run once for each of them.
    EXPECT_EQ(destroyed, 2);
}

TEST_F(WorldTest, DestroyedBehavioursAreSkippedForTheRestOfTheFrame) {
    struct Disabler : Behaviour {
        Ref<Traced> next;
        void Update() override {
            if (next) next->setEnabled(false);
        }
    };
    // Has to be made before "t": behaviours update in creation order, so this one can switch the
    // other off before its turn in the same frame.
    auto* d = world.CreateGameObject("d")->AddComponent<Disabler>();
    Traced* t = Make("t");
    d->next = t;
    world.StepFrames(1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "t.Update"), 0);
}

TEST_F(WorldTest, DestroyingAComponentLeavesItsObject) {
    Traced* t = Make("t");
    GameObject* go = &t->gameObject();
    Ref<GameObject> goRef = go;
    // Given a component and not its object, Destroy removes that component alone.
    world.Destroy(t);
    world.StepFrames(1);
    EXPECT_TRUE(goRef);
    EXPECT_EQ(go->GetComponent<Traced>(), nullptr);
}

TEST_F(WorldTest, PhysicsStepsFollowScaledTime) {
    struct Counter : Behaviour {
        int steps = 0;
        float dt = 0;
        void FixedUpdate() override {
            ++steps;
            dt = Time::deltaTime();
        }
    };
    auto* c = world.CreateGameObject("c")->AddComponent<Counter>();
    world.StepFrames(60);
    EXPECT_EQ(c->steps, 50) << "0.02 s steps in one second of 1/60 s frames";
    EXPECT_FLOAT_EQ(c->dt, 0.02f) << "inside a physics step delta time is the step's time";
    // At scale zero no time builds up for physics, so the count stays at 50. Back at 1 the next
    // second adds exactly 50 more, with no catching up for the second spent at zero.
    world.setTimeScale(0.0f);
    world.StepFrames(60);
    EXPECT_EQ(c->steps, 50);
    world.setTimeScale(1.0f);
    world.StepFrames(60);
    EXPECT_EQ(c->steps, 100);
}

TEST_F(WorldTest, DeltaTimeIsCappedAndScaled) {
    // Two seconds are cut to the cap of 1/3 s. The later step of 0.1 s is below the cap, so only
    // the scale acts on it: 0.1 * 0.5 = 0.05.
    world.Step(2.0f);
    EXPECT_FLOAT_EQ(world.deltaTime(), 1.0f / 3.0f);
    world.setTimeScale(0.5f);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(world.deltaTime(), 0.05f);
}

// Pooled copies wait inactive by the thousand; whichever order they are switched on in, those
// switched on before a frame start in the order they were made, and a Start that switches others
// on starts those made after it in the same sweep and those made before it at the next frame.
TEST_F(WorldTest, CopiesSwitchedOnStartInCreationOrderWhateverTheOrderTheyWereSwitchedOnIn) {
    // Records its own Start before it switches the others on, so its entry comes ahead of whatever
    // they cause.
    struct Waker : Traced {
        void Start() override {
            Traced::Start();
            for (Traced* t : others) t->gameObject().SetActive(true);
        }
        std::vector<Traced*> others;
    };
    std::vector<Traced*> copies;
    for (const char* tag : {"c0", "c1", "c2", "c3"}) {
        copies.push_back(Make(tag));
        copies.back()->gameObject().SetActive(false);
    }
    // Written out because Make adds a plain Traced. The creation order c0 to c3, waker, after is
    // what the expectations below rest on.
    world.BeginBuild();
    auto* waker = world.CreateGameObject("waker")->AddComponent<Waker>();
    waker->tag = "waker";
    world.EndBuild();
    waker->gameObject().SetActive(false);
    world.BeginBuild();
    Traced* after = world.CreateGameObject("after")->AddComponent<Traced>();
    after->tag = "after";
    world.EndBuild();
    after->gameObject().SetActive(false);
    waker->others = {copies[1], after};
    // Frames that pass while all six objects are inactive must not use up their one Start.
    world.StepFrames(3);
    trace.clear();

    // Switched on last first; the waker, made after c0..c3, wakes c1 (made before it) and "after".
    copies[3]->gameObject().SetActive(true);
    waker->gameObject().SetActive(true);
    copies[0]->gameObject().SetActive(true);
    // One switched on and off again before the frame does not start.
    copies[2]->gameObject().SetActive(true);
    copies[2]->gameObject().SetActive(false);
    trace.clear();
    world.StepFrames(1);
    std::vector<std::string> starts;
    for (const std::string& line : trace)
        if (line.size() > 6 && line.compare(line.size() - 6, 6, ".Start") == 0) starts.push_back(line);
    // The sweep goes in creation order. c0 and c3 are on and c2 is off again; the waker then
    // switches on "after", which still lies ahead, and c1, which the sweep has already passed.
    EXPECT_EQ(starts, (std::vector<std::string>{"c0.Start", "c3.Start", "waker.Start", "after.Start"}));
    trace.clear();
    world.StepFrames(1);
    starts.clear();
    for (const std::string& line : trace)
        if (line.size() > 6 && line.compare(line.size() - 6, 6, ".Start") == 0) starts.push_back(line);
    EXPECT_EQ(starts, (std::vector<std::string>{"c1.Start"})) << "made before the waker: the next frame";
    // Started once in a lifetime: switching off and on again does not start anything again.
    copies[0]->gameObject().SetActive(false);
    copies[0]->gameObject().SetActive(true);
    trace.clear();
    world.StepFrames(1);
    for (const std::string& line : trace) EXPECT_EQ(line.find(".Start"), std::string::npos) << line;
}

// The newest live world is current, whatever order worlds are destroyed in: a fixture that swaps
// its world for a fresh one destroys the older world second, and that must not leave a freed
// world current when the fresh one goes.
TEST(WorldCurrent, TheNewestLiveWorldIsCurrentInEveryDestructionOrder) {
    struct Case {
        const char* name;
        bool oldestFirst;
    };
    for (const Case c : {Case{"oldest destroyed first", true}, Case{"newest destroyed first", false}}) {
        SCOPED_TRACE(c.name);
        // A world left alive by an earlier test would spoil the checks on which world is current,
        // so the test stops here.
        ASSERT_FALSE(World::HasCurrent());
        auto older = std::make_unique<World>();
        auto newer = std::make_unique<World>();
        EXPECT_EQ(&World::Current(), newer.get());
        if (c.oldestFirst) {
            older.reset();
            EXPECT_EQ(&World::Current(), newer.get());
        } else {
            newer.reset();
            EXPECT_EQ(&World::Current(), older.get());
        }
        // One of the two pointers is already empty by now. Resetting an empty unique_ptr does
        // nothing, so the same two lines finish both cases.
        older.reset();
        newer.reset();
        // With the oldest destroyed first, this shows that the newer world does not hand back to
        // the one already freed.
        EXPECT_FALSE(World::HasCurrent());
    }
}
