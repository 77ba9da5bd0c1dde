// One frame's phases in their fixed order (World::Step), and the order inside each phase that the
// game's scene relies on: creation order for starts, updates and late updates, start order for
// routines. Every probe writes what it saw into one trace, so a reordered phase shows as a diff.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/main_thread.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/routine.h"
#include "platform/world.h"

using namespace engine;

namespace {

std::vector<std::string>* gTrace = nullptr;
void Note(const std::string& line) { gTrace->push_back(line); }

// Writes each callback; from its start on, a routine notes every frame it resumes (its first
// step runs inside StartCoroutine).
struct Probe : Behaviour {
    std::string tag;
    Ref<NavMeshAgent> watched;  // notes when the agent has moved since the probe last looked
    Vector3 seen{0.0f};

    void Start() override {
        Note(tag + ".Start");
        StartCoroutine(EveryFrame());
        RegisterMethod("Invoked", [this] { Note(tag + ".Invoke"); });
    }
    void FixedUpdate() override { Note(tag + ".FixedUpdate"); }
    void OnTriggerStay(Collider&) override { Note(tag + ".TriggerStay"); }
    void Update() override {
        Note(tag + ".Update");
        Look();
        Invoke("Invoked", 0.0f);  // due at once: called in the next frame's routine pass
    }
    void LateUpdate() override {
        Look();
        Note(tag + ".LateUpdate");
    }
    void OnDestroy() override { Note(tag + ".OnDestroy"); }

    void Look() {
        if (!watched) return;
        const Vector3 now = watched->transform().position();
        if (now != seen) Note(tag + " sees the agent moved");
        seen = now;
    }
    Routine EveryFrame() {
        for (;;) {
            Note(tag + ".Routine");
            co_await NextFrame{};
        }
    }
};

struct FramePhasesTest : ::testing::Test {
    std::vector<std::string> trace;
    World world;
    FramePhasesTest() { gTrace = &trace; }
    ~FramePhasesTest() override { gTrace = &trace; }

    Probe* MakeProbe(const std::string& tag) {
        auto* p = world.CreateGameObject(tag)->AddComponent<Probe>();
        p->tag = tag;
        return p;
    }
};

}  // namespace

TEST_F(FramePhasesTest, EachFrameRunsItsPhasesInTheirOrderAndEachPhaseInCreationOrder) {
    NavMeshBuildSettings field;
    field.groundMin = {-10.0f, -10.0f};
    field.groundMax = {10.0f, 10.0f};
    ASSERT_TRUE(world.navigation().Bake(field, {}));

    world.BeginBuild();
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    // A trigger on B that a body of A's stays in.
    auto* zone = b->gameObject().AddComponent<SphereCollider>();
    zone->radius = 2.0f;
    zone->setIsTrigger(true);
    a->gameObject().AddComponent<SphereCollider>()->radius = 0.5f;
    a->gameObject().AddComponent<Rigidbody>()->isKinematic = true;
    // An agent walking away, watched by A.
    NavMeshAgent* agent = world.CreateGameObject("Agent")->AddComponent<NavMeshAgent>();
    a->watched = agent;
    // A figure whose looping clip fires an event at its start, received by B.
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Loop";
    clip->length = 1.0f / 60.0f;
    clip->loop = true;
    clip->events = {{0.0f, "Clip"}};
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Figure";
    controller->states = {{0, clip}};
    b->RegisterMethod("Clip", [] { Note("B.ClipEvent"); });
    b->gameObject().AddComponent<Animator>()->controller = controller;
    world.EndBuild();

    const float frame = world.timeSettings().fixedDeltaTime;  // exactly one physics step a frame
    world.Step(frame);
    agent->SetDestination({0.0f, 0.0f, 8.0f});
    world.Step(frame);  // the agent's path is planned
    trace.clear();

    MainThread::Post([] { Note("posted work"); });
    world.Destroy(&b->gameObject());
    world.Step(frame);
    const std::vector<std::string> expected{
        "posted work",                     // 0. work from other threads
        "A.FixedUpdate", "B.FixedUpdate",  // 2. physics: fixed updates, the step,
        "B.TriggerStay",                   //    then the trigger contacts
        "A.Update", "B.Update",            // 3. updates, in creation order
        // 4. routines and invocations, in the order their waits began: the routines' in the last
        //    frame's routine pass, the invocations in its updates
        "A.Routine", "B.Routine", "A.Invoke", "B.Invoke",
        "B.ClipEvent",                                             // 6. animators, after the agents (5) moved
        "A sees the agent moved", "A.LateUpdate", "B.LateUpdate",  // 7. late updates
        "B.OnDestroy",                                             // 8. destruction, at the frame's end
    };
    EXPECT_EQ(trace, expected);
}

TEST_F(FramePhasesTest, StartsComeFirstInCreationOrderAndThingsMadeDuringAFrameStartInTheNext) {
    world.BeginBuild();
    MakeProbe("A");
    MakeProbe("B");
    world.EndBuild();
    struct Maker : Behaviour {
        FramePhasesTest* test = nullptr;
        void Update() override {
            if (!made) test->MakeProbe("C");
            made = true;
        }
        bool made = false;
    };
    world.CreateGameObject("Maker")->AddComponent<Maker>()->test = this;
    world.StepFrames(1);
    // The routines' first steps run inside their starts, and what they and the updates wait for
    // comes in a later frame's routine pass.
    EXPECT_EQ(trace, (std::vector<std::string>{"A.Start", "A.Routine", "B.Start", "B.Routine", "A.Update", "B.Update",
                                               "A.LateUpdate", "B.LateUpdate"}));
    trace.clear();
    world.StepFrames(1);
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[0], "C.Start") << "made during the last frame's updates";
    EXPECT_EQ(trace[1], "C.Routine");
}
