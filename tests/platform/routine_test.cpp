// Frame routines and timed invocations: when steps run relative to the frame, and when they end.
#include <gtest/gtest.h>

#include <vector>

#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/world.h"

using namespace engine;

namespace {

struct Recorder : Behaviour {
    std::vector<std::uint64_t> frames;  // frame of each step
    // Goes up when a routine frame holding a LocalGuard is destroyed, whether the routine ran to
    // its end or was ended early.
    int destroyedLocals = 0;
};

// Makes the end of a routine visible: a local of a coroutine lives in the coroutine's frame, so
// its destructor runs when that frame goes. The counter must outlive the routine.
struct LocalGuard {
    int* counter;
    ~LocalGuard() { ++*counter; }
};

// Records one frame number before the first wait and one after each, so a full run leaves frames +
// 1 entries. The recorder is held by reference across the waits and must outlive the routine.
Routine WaitFrames(Recorder& r, int frames) {
    LocalGuard guard{&r.destroyedLocals};
    r.frames.push_back(Time::frameCount());
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
        r.frames.push_back(Time::frameCount());
    }
}

Routine WaitSeconds(Recorder& r, float s) {
    r.frames.push_back(Time::frameCount());
    co_await Seconds{s};
    r.frames.push_back(Time::frameCount());
}

// The flag is taken by reference so that a change made by the test between frames reaches the next
// check. A by-value parameter would keep the value from the start.
Routine WaitWhileFlag(Recorder& r, const bool& flag) {
    co_await WaitWhile([&flag] { return flag; });
    r.frames.push_back(Time::frameCount());
}

struct Fixture : ::testing::Test {
    // Declared first because members are initialised in order: the object needs the world, and the
    // component needs the object.
    World world;
    GameObject* go = world.CreateGameObject("owner");
    Recorder* rec = go->AddComponent<Recorder>();
};

}  // namespace

TEST_F(Fixture, FirstStepRunsInsideStartCoroutine) {
    world.StepFrames(2);
    rec->StartCoroutine(WaitFrames(*rec, 1));
    // No frame was stepped since the start, so this entry can only come from inside
    // StartCoroutine.
    ASSERT_EQ(rec->frames.size(), 1u);
    EXPECT_EQ(rec->frames[0], 2u);
}

TEST_F(Fixture, NextFrameResumesOnTheFollowingFrameNotInsideTheCall) {
    world.StepFrames(1);
    rec->StartCoroutine(WaitFrames(*rec, 3));
    EXPECT_EQ(rec->frames.size(), 1u);
    world.StepFrames(3);
    // Started at frame 1, then one resume for each of the three waits: 2, 3 and 4.
    EXPECT_EQ(rec->frames, (std::vector<std::uint64_t>{1, 2, 3, 4}));
}

TEST_F(Fixture, ZeroSecondWaitResumesOnTheNextFrame) {
    world.StepFrames(1);
    rec->StartCoroutine(WaitSeconds(*rec, 0.0f));
    EXPECT_EQ(rec->frames.size(), 1u);
    world.StepFrames(1);
    EXPECT_EQ(rec->frames, (std::vector<std::uint64_t>{1, 2}));
}

// At 60 frames a second, a wait of 0.1 s started at frame 1 spans 6 frames and ends at 7; 0.5 s
// spans 30 and ends at 31; 1.0 s spans 60 and ends at 61.
TEST_F(Fixture, TimedWaitEndsOnTheFirstFrameAfterItsTime) {
    struct Case {
        float seconds;
        std::uint64_t resumeFrame;  // started at frame 1 (time 1/60)
    };
    for (Case c : {Case{0.1f, 7}, Case{0.5f, 31}, Case{1.0f, 61}}) {
        // A new world for each case restarts the frame count, so the expected frames don't depend
        // on the cases before.
        World w;
        auto* r = w.CreateGameObject("o")->AddComponent<Recorder>();
        w.StepFrames(1);
        r->StartCoroutine(WaitSeconds(*r, c.seconds));
        w.StepFrames(100);
        ASSERT_EQ(r->frames.size(), 2u) << c.seconds;
        EXPECT_EQ(r->frames[1], c.resumeFrame) << c.seconds;
    }
}

TEST_F(Fixture, WaitWhileChecksFromTheNextFrame) {
    bool flag = false;
    world.StepFrames(1);
    rec->StartCoroutine(WaitWhileFlag(*rec, flag));
    EXPECT_TRUE(rec->frames.empty()) << "the predicate is not checked inside the call";
    world.StepFrames(1);
    EXPECT_EQ(rec->frames, (std::vector<std::uint64_t>{2}));

    flag = true;
    rec->frames.clear();
    rec->StartCoroutine(WaitWhileFlag(*rec, flag));
    // Frames 3 to 7 pass with the flag still true. Once it is cleared, the next check is at frame
    // 8.
    world.StepFrames(5);
    EXPECT_TRUE(rec->frames.empty());
    flag = false;
    world.StepFrames(1);
    EXPECT_EQ(rec->frames, (std::vector<std::uint64_t>{8}));
}

TEST_F(Fixture, DeactivatingTheOwnerEndsItsRoutinesAndRunsLocalDestructors) {
    rec->StartCoroutine(WaitFrames(*rec, 100));
    world.StepFrames(2);
    go->SetActive(false);
    world.StepFrames(1);
    // Taken after a whole frame with the owner inactive, so later growth could only come from a
    // routine that came back.
    std::size_t steps = rec->frames.size();
    go->SetActive(true);
    world.StepFrames(5);
    EXPECT_EQ(rec->frames.size(), steps) << "an ended routine does not come back with its object";
    EXPECT_EQ(rec->destroyedLocals, 1);
}

TEST_F(Fixture, DestroyingTheOwnerEndsItsRoutines) {
    struct Looper : Behaviour {
        // Both counters live in the test, not the component, so they can still be read after the
        // object is destroyed.
        int* steps;
        int* ended;
        Routine Run() {
            LocalGuard guard{ended};
            for (;;) {
                ++*steps;
                co_await NextFrame{};
            }
        }
    };
    int steps = 0, ended = 0;
    auto* obj = world.CreateGameObject("looper");
    auto* l = obj->AddComponent<Looper>();
    l->steps = &steps;
    l->ended = &ended;
    l->StartCoroutine(l->Run());
    world.StepFrames(2);
    // One step inside StartCoroutine and one in each of the two frames. The frame that follows
    // Destroy still adds a fourth.
    EXPECT_EQ(steps, 3);
    world.Destroy(obj);  // between frames: the object lives until the end of the next one
    world.StepFrames(3);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(ended, 1);
}

TEST_F(Fixture, RoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    struct SelfHider : Behaviour {
        int after = 0;
        Routine Run() {
            co_await NextFrame{};
            gameObject().SetActive(false);
            ++after;  // still runs: the routine ends at its next wait
            co_await NextFrame{};
            ++after;
        }
    };
    auto* h = world.CreateGameObject("hider")->AddComponent<SelfHider>();
    h->StartCoroutine(h->Run());
    world.StepFrames(5);
    // The object was only deactivated, not destroyed, so the component can still be read here.
    EXPECT_EQ(h->after, 1);
}

TEST_F(Fixture, RoutinesStartedDuringAPassWaitForTheNextPass) {
    struct Chain : Behaviour {
        std::vector<std::uint64_t> frames;
        Routine Inner() {
            frames.push_back(Time::frameCount());
            co_await NextFrame{};
            frames.push_back(Time::frameCount());
        }
        Routine Outer() {
            co_await NextFrame{};
            StartCoroutine(Inner());
        }
    };
    auto* c = world.CreateGameObject("chain")->AddComponent<Chain>();
    world.StepFrames(1);
    c->StartCoroutine(c->Outer());
    world.StepFrames(3);
    // Outer resumes at frame 2 and starts Inner, which records 2 at once. Inner's wait is not
    // served in that same pass, or the second entry would also be 2.
    EXPECT_EQ(c->frames, (std::vector<std::uint64_t>{2, 3}));
}

TEST_F(Fixture, TimeScaleZeroFreezesTimedWaitsAndOneResumesThem) {
    world.StepFrames(1);
    rec->StartCoroutine(WaitSeconds(*rec, 0.5f));
    world.StepFrames(10);
    world.setTimeScale(0.0f);
    world.StepFrames(200);
    EXPECT_EQ(rec->frames.size(), 1u);
    world.setTimeScale(1.0f);
    // The wait needs 30 frames and had 10 before the freeze, so 19 more leave it one short. The
    // two steps after that cross the end with a frame to spare for rounding.
    world.StepFrames(19);
    EXPECT_EQ(rec->frames.size(), 1u);
    world.StepFrames(2);
    EXPECT_EQ(rec->frames.size(), 2u);
}

TEST_F(Fixture, InvokeRepeatingCallsByNameWithDelayAndPeriodUntilCancelled) {
    std::vector<std::uint64_t> calls;
    rec->RegisterMethod("Fire", [&] { calls.push_back(Time::frameCount()); });
    world.StepFrames(1);  // t = 1/60
    rec->InvokeRepeating("Fire", 0.5f, 1.0f);
    // Reaches frame 151 exactly: the first call comes 30 frames after frame 1, the others 60
    // frames apart.
    world.StepFrames(150);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], 31u);
    EXPECT_EQ(calls[1], 91u);
    EXPECT_EQ(calls[2], 151u);
    EXPECT_TRUE(rec->IsInvoking("Fire"));
    rec->CancelInvoke("Fire");
    EXPECT_FALSE(rec->IsInvoking("Fire"));
    // Two further periods, long enough to show calls at 211 and 271 had the cancel not held.
    world.StepFrames(120);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Fixture, InvokeOfAnUnknownMethodIsReportedNotCalled) {
    LogCapture log;
    rec->Invoke("Nope", 0.1f);
    // No frame is stepped, so the report has to come from the Invoke call itself and not when the
    // delay runs out.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(rec->IsInvoking("Nope"));
}
