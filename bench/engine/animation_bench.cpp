// Frame cost of the animation phase: soldiers' animators firing their shot events and moving
// their arms, clip players and effects, with allocation counts (a running battle allocates nothing).
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/behaviour.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/ui/ui.h"
#include "platform/world.h"

using namespace engine;

namespace {

// Two separate benchmarks share these helpers. The first gives each object an animator, a looping
// effect and a clip player, all using one shared controller, and times whole world steps while the
// states are set from outside. The second builds progress bars and times the layout call alone,
// without stepping the world. Shooter registers its handler under the name "Shot", the same name
// the fire clip's events carry, so the two strings must stay equal. Both run their work before the
// first allocation count, to keep first-time set-up out of the figure.
struct Shooter : Behaviour {
    int shots = 0;
    Shooter() {
        RegisterMethod("Shot", [this] { ++shots; });
    }
};

ControllerPtr SoldierController() {
    auto fire = std::make_shared<AnimationClip>();
    fire->name = "Fire";
    fire->length = 0.4f;
    fire->events = {{0.0f, "Shot"}, {0.2f, "Shot"}};
    // The arm starts and ends at zero rotation, with -20 degrees halfway, so a repeat of the clip
    // begins where the last one ended.
    fire->tracks.push_back({"Arm",
                            AnimationTrack::Property::LocalEulerAngles,
                            {0.0f, 0.2f, 0.4f},
                            {Vector3(0.0f), Vector3(-20.0f, 0.0f, 0.0f), Vector3(0.0f)}});
    auto run = std::make_shared<AnimationClip>();
    run->name = "Run";
    run->length = 0.6f;
    auto c = std::make_shared<AnimatorController>();
    // The keys 1 and 4 are the values given to "AnimState" below; change them together.
    c->states = {{1, run}, {4, fire}};
    return c;
}

void BM_AnimationPhase(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    ControllerPtr controller = SoldierController();
    std::vector<Animator*> animators;
    world.BeginBuild();
    for (int i = 0; i < count; ++i) {
        GameObject* o = world.CreateGameObject("Soldier");
        // The child's name must match the "Arm" target of the fire clip's track.
        world.CreateGameObject("Arm", &o->transform());
        o->AddComponent<Shooter>();
        auto* a = o->AddComponent<Animator>();
        a->controller = controller;
        // Even soldiers start in the fire state and odd ones in run, so 300 soldiers split 150 and
        // 150.
        a->SetInteger("AnimState", i % 2 ? 1 : 4);
        animators.push_back(a);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->loop = true;
        ps->Play();
        auto* player = o->AddComponent<Animation>();
        player->clips = {controller->states.at(1)};
        player->Play("Run");
    }
    world.EndBuild();
    world.StepFrames(3);
    std::uint64_t before = bench::AllocationCount();
    int frame = 0;
    for (auto _ : state) {
        // Every soldier is told his state each step, as the game does; now and then it changes.
        const int flip = (++frame % 30) == 0 ? 1 : 0;
        for (std::size_t i = 0; i < animators.size(); ++i) {
            int s = animators[i]->GetInteger("AnimState");
            animators[i]->SetInteger("AnimState", flip ? (s == 1 ? 4 : 1) : s);
        }
        world.Step(1.0f / 60.0f);
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
}

void BM_InterfaceLayout(benchmark::State& state) {
    World world;
    world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* bar = world.CreateGameObject("ProgressBar");
        // Ten bars to a row: bar 23 stands at x = 3, z = 12.
        bar->transform().setPosition({static_cast<float>(i % 10), 0.0f, 10.0f + static_cast<float>(i / 10)});
        bar->AddComponent<RectTransform>()->sizeDelta = {120, 16};
        bar->AddComponent<Canvas>()->mode = Canvas::Mode::WorldSpace;
        GameObject* front = world.CreateGameObject("Front", &bar->transform());
        auto* rt = front->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        front->AddComponent<Image>()->setFillAmount(0.5f);
    }
    // One layout before counting, so what the first call alone has to allocate is left out.
    UiRegistry::Layout(720, 1280);
    std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) UiRegistry::Layout(720, 1280);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_AnimationPhase)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InterfaceLayout)->Arg(60)->Unit(benchmark::kMicrosecond);
