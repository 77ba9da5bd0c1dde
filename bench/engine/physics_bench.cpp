// Physics costs: trigger volumes with colliders moving through them every step, and sphere
// overlap queries in a crowded field, with allocation counts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "alloc_counter.h"
#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/random.h"
#include "platform/world.h"

using namespace engine;

namespace {

// Times two physics loads on fields laid out from fixed seeds, so each run meets the same scene.
// In the first, walkers swing through a grid of trigger volumes, each of which adds up its own
// stay calls, and the totals are summed after the loop. In the second, nothing moves and only the
// overlap query is timed, at centres drawn beforehand. Unit scales a 32-bit draw to between 0 and
// 1; the largest draws round up to exactly 1 as floats.
float Unit(Pcg32& rng) { return static_cast<float>(rng.Next()) / 4294967296.0f; }

// A building-like volume that counts what stays inside.
struct CountingTrigger : Behaviour {
    int contacts = 0;
    void OnTriggerStay(Collider&) override { ++contacts; }
};

// Walks back and forth along x, so contacts begin and end all the time.
struct Walker : Behaviour {
    float phase = 0.0f;
    float baseX = 0.0f;
    void FixedUpdate() override {
        // The phase is in radians, so a full swing takes about 314 fixed steps, and a walker moves
        // at most about 0.06 in one step.
        phase += 0.02f;
        Vector3 p = transform().position();
        p.x = baseX + 3.0f * std::sin(phase);
        transform().setPosition(p);
    }
};

void BM_TriggersWithMovingColliders(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    Pcg32 rng(7);
    std::vector<CountingTrigger*> triggers;
    world.BeginBuild();
    for (int i = 0; i < count; ++i) {
        GameObject* t = world.CreateGameObject("trigger");
        // 25 volumes to a row, 4 apart: volume 27 stands at x = 8, z = 4.
        t->transform().setPosition({(i % 25) * 4.0f, 0.0f, (i / 25) * 4.0f});
        auto* box = t->AddComponent<BoxCollider>();
        box->size = Vector3(2.0f);
        box->setIsTrigger(true);
        triggers.push_back(t->AddComponent<CountingTrigger>());

        GameObject* m = world.CreateGameObject("walker");
        auto* w = m->AddComponent<Walker>();
        // Each walker swings 3 either way about a point 0 to 2 right of its volume. One centred 1
        // to the right goes from 2 left of the volume to 4 right, the middle of the next one in
        // the row. The random phase keeps walkers out of step.
        w->baseX = (i % 25) * 4.0f + Unit(rng) * 2.0f;
        w->phase = Unit(rng) * 6.0f;
        m->transform().setPosition({w->baseX, 0.0f, (i / 25) * 4.0f});
        m->AddComponent<SphereCollider>()->radius = 0.4f;
    }
    world.EndBuild();
    world.StepFrames(3);
    const std::uint64_t before = bench::AllocationCount();
    // A whole frame of 0.02 s: the walkers' FixedUpdate, one physics step and the trigger calls.
    for (auto _ : state) world.Step(0.02f);
    long contacts = 0;
    for (CountingTrigger* t : triggers) contacts += t->contacts;
    // The triggers have been counting since the first warm-up frame, hence the + 3. Allocations
    // are counted only from after the warm-up, so they are divided by the iterations alone.
    state.counters["contacts/step"] =
        benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations() + 3));
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                       static_cast<double>(state.iterations()));
}

void BM_OverlapSphereAmongColliders(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    Pcg32 rng(11);
    world.BeginBuild();
    for (int i = 0; i < count; ++i) {
        GameObject* o = world.CreateGameObject("soldier");
        o->setLayer(10);
        o->transform().setPosition({Unit(rng) * 100.0f, 0.0f, Unit(rng) * 100.0f});
        o->AddComponent<CapsuleCollider>();
    }
    world.EndBuild();
    world.StepFrames(3);
    Collider* results[10];
    int found = 0;
    std::size_t q = 0;
    std::vector<Vector3> centers;
    // The mask 255 in the loop wraps the index over exactly these 256 centres; change both
    // together.
    for (int i = 0; i < 256; ++i) centers.push_back({Unit(rng) * 100.0f, 0.0f, Unit(rng) * 100.0f});
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // The limit of 10 must match the size of the results array, and the mask 1 << 10 picks the
        // layer the capsules were given.
        found += Physics::OverlapSphereNonAlloc(centers[q++ & 255], 3.0f, results, 10, 1 << 10);
        benchmark::DoNotOptimize(found);
    }
    state.counters["allocs/query"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
    state.counters["hits/query"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_TriggersWithMovingColliders)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphereAmongColliders)->Arg(2000)->Unit(benchmark::kNanosecond);
