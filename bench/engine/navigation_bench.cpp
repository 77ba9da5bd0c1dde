// Navigation costs: one path query across a large field, a frame of many walking agents, and the
// bake at level load. A frame in a running level must allocate nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "alloc_counter.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/world.h"

using namespace engine;

namespace {

// A fixed little generator, so every run lays out the same field.
struct Lcg {
    std::uint32_t state;
    float Next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

NavMeshBuildSettings Rectangle(Vector2 min, Vector2 max) {
    NavMeshBuildSettings s;
    s.groundMin = min;
    s.groundMax = max;
    return s;
}
NavMeshBuildSettings Square(float half) { return Rectangle({-half, -half}, {half, half}); }

// Sandbag walls and crates scattered over a square field, none on the middle cross so agents
// can start there.
std::vector<NavMeshBox> Scatter(int count, float half, std::uint32_t seed) {
    Lcg rng{seed};
    std::vector<NavMeshBox> boxes;
    while (static_cast<int>(boxes.size()) < count) {
        NavMeshBox b;
        b.center = {rng.Next(-half + 3, half - 3), 0.75f, rng.Next(-half + 3, half - 3)};
        if (std::abs(b.center.x) < 2.5f || std::abs(b.center.z) < 2.5f) continue;
        b.size = {rng.Next(1.0f, 6.0f), 1.5f, rng.Next(0.6f, 4.0f)};
        b.yawDegrees = rng.Next(0.0f, 90.0f);
        boxes.push_back(b);
    }
    return boxes;
}

// The game's own field: base buildings at the back, sandbags along the allied and enemy lines.
std::vector<NavMeshBox> GameField() {
    std::vector<NavMeshBox> boxes;
    for (int i = 0; i < 6; ++i) boxes.push_back({{-9.0f + 3.6f * i, 1.5f, 7.0f + 8.0f * (i % 2)}, {3, 3, 3}, 0});
    for (int i = 0; i < 7; ++i) boxes.push_back({{-10.5f + 3.5f * i, 0.5f, 28.0f}, {2.2f, 1, 0.6f}, 0});
    for (int i = 0; i < 7; ++i)
        boxes.push_back({{-10.0f + 3.3f * i, 0.5f, 40.0f + 4.0f * (i % 3)}, {2.2f, 1, 0.6f}, 15});
    return boxes;
}

void BM_PathQueryAcrossField(benchmark::State& state) {
    NavMesh mesh;
    if (!mesh.Bake(Square(50.0f), Scatter(50, 50.0f, 7))) {
        state.SkipWithError("bake failed");
        return;
    }
    // Corner to far corner and across the middle: the long queries a level can ask for.
    Lcg rng{11};
    std::vector<std::pair<Vector3, Vector3>> queries;
    for (int i = 0; i < 64; ++i) {
        const float sx = rng.Next(-47, -30), sz = rng.Next(-47, 47);
        const float ex = rng.Next(30, 47), ez = rng.Next(-47, 47);
        queries.push_back({{sx, 0, sz}, {ex, 0, ez}});
    }
    std::vector<Vector3> corners;
    corners.reserve(256);
    std::size_t i = 0, totalCorners = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        const auto& q = queries[i++ % queries.size()];
        benchmark::DoNotOptimize(mesh.FindPath(q.first, q.second, corners));
        totalCorners += corners.size();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["allocs/iter"] = static_cast<double>(bench::AllocationCount() - before) / iterations;
    state.counters["corners"] = static_cast<double>(totalCorners) / iterations;
    state.counters["polygons"] = mesh.polygonCount();
}
BENCHMARK(BM_PathQueryAcrossField)->Unit(benchmark::kMicrosecond);

// Agents walk back and forth between two points each; an arrival plans the way back in the
// next frame, as soldiers and medics get new destinations during play.
void BM_AgentsWalkingOneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Log::SetEcho(false);
    World world;
    if (!world.navigation().Bake(Square(50.0f), Scatter(50, 50.0f, 7))) {
        state.SkipWithError("bake failed");
        return;
    }
    struct Walker {
        NavMeshAgent* agent;
        Vector3 a, b;
        bool toB;
    };
    std::vector<Walker> walkers;
    Lcg rng{23};
    for (int i = 0; i < count; ++i) {
        const Vector3 a{rng.Next(-45, 45), 0, rng.Next(-45, -20)};
        const Vector3 b{rng.Next(-45, 45), 0, rng.Next(20, 45)};
        GameObject* go = world.CreateGameObject("Walker");
        go->transform().setPosition(a);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->speed = rng.Next(1.5f, 5.5f);
        walkers.push_back({agent, a, b, true});
    }
    world.StepFrames(1);
    auto retarget = [&] {
        for (Walker& w : walkers) {
            if (w.agent->hasPath() || w.agent->pathPending()) continue;
            w.agent->SetDestination(w.toB ? w.b : w.a);
            w.toB = !w.toB;
        }
    };
    // Warm up: every agent has planned at least once, so its corner buffer has its size.
    for (int f = 0; f < 120; ++f) {
        retarget();
        world.StepFrames(1);
    }
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        retarget();
        world.StepFrames(1);
    }
    state.counters["allocs/iter"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["agents"] = count;
}
BENCHMARK(BM_AgentsWalkingOneFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_Bake(benchmark::State& state) {
    const bool gameField = state.range(0) == 0;
    const NavMeshBuildSettings settings = gameField ? Rectangle({-15.0f, -5.0f}, {15.0f, 70.0f}) : Square(50.0f);
    const std::vector<NavMeshBox> boxes = gameField ? GameField() : Scatter(50, 50.0f, 7);
    int polygons = 0;
    for (auto _ : state) {
        NavMesh mesh;
        benchmark::DoNotOptimize(mesh.Bake(settings, boxes));
        polygons = mesh.polygonCount();
    }
    state.SetLabel(gameField ? "30 x 75 field, 20 boxes" : "100 x 100 field, 50 boxes");
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_Bake)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
