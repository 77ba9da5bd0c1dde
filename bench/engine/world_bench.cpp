// Frame costs of the scene core: per-frame updates and routine resumes, with allocation counts.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/behaviour.h"
#include "platform/routine.h"
#include "platform/world.h"

using namespace engine;

namespace {

struct Ticker : Behaviour {
    float acc = 0;
    void Update() override { acc += Time::deltaTime(); }
};

// The loop has no end, so a started routine waits for the next frame again after each resume and
// stays alive as long as its world does. The measured frames therefore hold steady resumes, with
// no routine finishing or starting anew.
struct Waiter : Behaviour {
    int steps = 0;
    Routine Loop() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
    void Start() override { StartCoroutine(Loop()); }
};

template <class T>
void RunFrames(benchmark::State& state) {
    // Local to the call, so each run of the benchmark function builds its own objects and inherits
    // none from the run before.
    World world;
    const int count = static_cast<int>(state.range(0));
    world.BeginBuild();
    for (int i = 0; i < count; ++i) world.CreateGameObject("b")->AddComponent<T>();
    world.EndBuild();
    world.StepFrames(3);  // starts, first resumes, warm caches
    // Read after the build and the warm-up, which leaves their allocations out of the difference
    // below.
    std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) world.Step(1.0f / 60.0f);
    // The figure is for the whole world, not per object: 600 allocations over 300 iterations
    // report 2, whatever the object count.
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
}

void BM_UpdateBehaviours(benchmark::State& state) { RunFrames<Ticker>(state); }
void BM_RoutinesWaitingAFrame(benchmark::State& state) { RunFrames<Waiter>(state); }

}  // namespace

BENCHMARK(BM_UpdateBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinesWaitingAFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);
