// Frame cost of drawing a full battle at a phone's 720 x 1280: the game's own scene (ground, base,
// HUD, camera following the player) after the intro, with 120 soldiers in their animation states
// holding weapons, bullets, grenades and shells in flight and explosions going off. Each frame
// steps the world, then renders off screen and waits for GL to finish (glFinish), so the time is
// the whole frame even on a software renderer. Needs a display (run under xvfb-run).
//
//   xvfb-run -a -s "-screen 0 1280x1280x24" ./bench_render
//
// Counters: draw_calls, triangles, state_changes (binds, switches and attribute pointers set),
// uniform_sets, instances (model parts in the main pass), billboards (effects, tracers), ui_quads,
// shadow_casters, fps (frames per second of wall time), all of the last frame. $OUTPOST_BENCH_PICTURE names a
// PNG to write the last frame to.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/weapon_kinds.h"
#include "content/animation_loader.h"
#include "content/content_loader.h"
#include "content/content_registry.h"
#include "session/game_session.h"
#include "models/models.h"
#include "scene/scene_builder.h"
#include "player/player_controller.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "render/font_atlas.h"
#include "render/gl.h"
#include "render/gl_call_counter.h"
#include "render/gl_context.h"
#include "render/png_writer.h"
#include "render/renderer.h"
#include "render/scene_resolution.h"
#include "scene/game_registry.h"

using namespace engine;
namespace models = outpost::models;

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kSoldiers = 120;

struct Projectile {
    Transform* node;
    Vector3 from, to;
    float arc;     // [world units] height of the path's top over the straight line
    float period;  // [seconds] one flight
    float phase;
};

// The crowd's clips call the soldiers' shot events; nobody in the crowd fires, but the events are
// taken, as a soldier takes them, rather than reported as having no receiver.
struct CrowdEvents : Behaviour {
    void Awake() override {
        for (const char* name : {"Shot", "ShotWithHideWeapon", "ShowWeapon"}) RegisterMethod(name, [] {});
    }
};

// The battle scene, made once for every benchmark: GL, the renderer, the game and the crowd.
struct Battle {
    outpost::render::GlContext context;
    outpost::render::Renderer renderer;
    outpost::render::OffscreenTarget target;
    std::unique_ptr<outpost::session::GameSession> session;
    std::vector<Projectile> projectiles;
    std::vector<ParticleSystem*> blasts;
    float clock = 0.0f;
    std::string failure;

    static Battle& Get() {
        static Battle* b = [] {
            auto* battle = new Battle;
            battle->Build();
            return battle;
        }();
        return *b;
    }

    void Build() {
        std::string error;
        if (!context.Open(256, 256, false, &error)) {
            failure = error;
            return;
        }
        const std::string font = outpost::render::FontAtlas::FindFont();
        if (font.empty() || !renderer.Init(font, &error) || !target.Create(kWidth, kHeight, &error)) {
            failure = font.empty() ? "no DejaVu Sans font" : error;
            return;
        }
        outpost::bench::CountGlCalls();
        outpost::session::SessionOptions options;
        options.seed = 5;
        options.dataDir = (std::filesystem::temp_directory_path() / "outpost_bench_render").string();
        std::vector<outpost::content::ContentError> errors;
        session = outpost::session::GameSession::Create(options, outpost::scene::GameRows(), errors);
        if (!session) {
            failure = errors.empty() ? "content" : errors.front().ToString();
            return;
        }
        Screen::SetSize(kWidth, kHeight);
        session->StepSeconds(9.0);  // past the intro: the player camera is live
        const auto animations =
            outpost::content::LoadAnimationFile(outpost::content::DefaultContentDir() + "/animation.json");
        if (!animations.ok()) {
            failure = animations.Report();
            return;
        }
        AddCrowd(animations.library.FindController("soldier"));
    }

    void AddCrowd(const ControllerPtr& controller) {
        World& world = session->world();
        const char* weapons[] = {"weapon_rifle", "weapon_machinegun", "weapon_grenade", "weapon_mortar"};
        // States the battle shows most: firing, running, crawling, lying wounded, throwing.
        const int states[] = {4, 4, 4, 1, 3, 2, 0, 4};
        const Vector3 player =
            session->scene().player ? session->scene().player->transform().position() : Vector3(0, 0, 22.5f);
        for (int i = 0; i < kSoldiers; ++i) {
            const bool allied = i % 2 == 0;
            const int rank = i / 2;
            const float x = -9.0f + static_cast<float>(rank % 10) * 2.0f + (allied ? 0.0f : 1.0f);
            const float z = allied ? player.z + 2.0f + static_cast<float>(rank / 10) * 1.3f
                                   : player.z + 12.0f + static_cast<float>(rank / 10) * 1.3f;
            GameObject* s = world.CreateGameObject(allied ? "AlliedSoldier" : "EnemySoldier");
            s->transform().setPosition({x, 0, z});
            const models::ModelNodes nodes =
                models::Build(*s, "soldier", allied ? outpost::SoldierOwn::Allied : outpost::SoldierOwn::Enemy);
            if (!allied) nodes.rotator->setLocalRotation(glm::angleAxis(glm::pi<float>(), Vector3(0, 1, 0)));
            if (nodes.weaponSlot) {
                GameObject* w = world.CreateGameObject("Weapon", nodes.weaponSlot);
                outpost::FindWeaponLook(weapons[rank % 4])(*w);
            }
            s->AddComponent<CrowdEvents>();
            auto* animator = s->AddComponent<Animator>();
            animator->controller = controller;
            animator->SetInteger("AnimState", states[rank % 8]);
        }
        // Forty bullets, eight grenades and eight shells in flight between the lines.
        const char* kinds[] = {"riffle_bullet", "grenade_bullet", "mortar_bullet"};
        for (int i = 0; i < 56; ++i) {
            const int kind = i < 40 ? 0 : (i < 48 ? 1 : 2);
            GameObject* p = world.CreateGameObject(kinds[kind]);
            outpost::FindProjectileLook(kinds[kind])(*p);
            const float x = -9.0f + static_cast<float>(i % 19);
            const bool outgoing = i % 2 == 0;
            const Vector3 a{x, 1.2f, player.z + 3.0f}, b{x + 1.5f, 1.2f, player.z + 14.0f};
            projectiles.push_back({&p->transform(), outgoing ? a : b, outgoing ? b : a, kind == 0 ? 0.0f : 4.0f,
                                   kind == 0 ? 0.4f : 1.6f, static_cast<float>(i) * 0.137f});
        }
        // Six blasts, restarted in turn.
        for (int i = 0; i < 6; ++i) {
            GameObject* fx = world.CreateGameObject("Explosion");
            fx->transform().setPosition({-7.5f + 3.0f * static_cast<float>(i), 0.3f, player.z + 8.0f + (i % 2) * 4.0f});
            auto* ps = fx->AddComponent<ParticleSystem>();
            ps->kind = i % 3 == 2 ? ParticleSystem::Kind::Smoke : ParticleSystem::Kind::Burst;
            ps->startSize = 2.5f;
            ps->startLifetime = 1.0f;
            ps->duration = 1.0f;
            ps->loop = true;
            ps->startColor = {1.0f, 0.6f, 0.2f, 1.0f};
            ps->Play();
            blasts.push_back(ps);
        }
    }

    void MoveProjectiles() {
        for (const Projectile& p : projectiles) {
            const float t = std::fmod(clock + p.phase, p.period) / p.period;
            Vector3 at = p.from + (p.to - p.from) * t;
            at.y += p.arc * 4.0f * t * (1.0f - t);
            p.node->setPosition(at);
        }
    }

    void Frame() {
        clock += 1.0f / 60.0f;
        MoveProjectiles();
        session->world().Step(1.0f / 60.0f);
        renderer.ObserveMotion();
        RenderFrame();
    }

    // Writes the last frame to `path` (a PNG), if one is named.
    void Picture(const char* path) {
        if (!path || !*path) return;
        target.Bind();
        std::vector<std::uint8_t> rgba;
        outpost::render::ReadPixels(kWidth, kHeight, rgba);
        target.Unbind();
        std::string error;
        if (!outpost::render::WritePng(path, kWidth, kHeight, rgba, &error))
            std::fprintf(stderr, "%s\n", error.c_str());
    }

    void RenderFrame() {
        outpost::bench::GlCounts() = {};
        target.Bind();
        renderer.Render(kWidth, kHeight, nullptr);
        glFinish();
        target.Unbind();
    }
};

void Report(benchmark::State& state, const Battle& b) {
    const auto& s = b.renderer.stats();
    const auto& gl = outpost::bench::GlCounts();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(gl.triangles);
    state.counters["state_changes"] = static_cast<double>(gl.stateChanges);
    state.counters["uniform_sets"] = static_cast<double>(gl.uniformSets);
    state.counters["instances"] = s.instances;
    state.counters["billboards"] = s.billboards;
    state.counters["ui_quads"] = s.uiQuads;
    state.counters["shadow_casters"] = s.shadowCasters;
    state.counters["scene_width"] = s.sceneWidth;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The whole frame: world step (animators, effects, camera), render, GL finished.
void BM_BattleFrame(benchmark::State& state) {
    Battle& b = Battle::Get();
    if (!b.failure.empty()) {
        state.SkipWithError(b.failure.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) b.Frame();  // warm: buffers at their size, tracers seen
    // The picture is of the same moment every run (the first call's last warming frame), so that
    // two builds can be compared by it.
    static bool pictured = false;
    if (!pictured) b.Picture(std::getenv("OUTPOST_BENCH_PICTURE"));
    pictured = true;
    for (auto _ : state) b.Frame();
    Report(state, b);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// One timed frame of BM_BattleRenderOnly, kept out of line so that a profiler can count these
// frames alone:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedRenderFrame*' ./build/bench_render \
//       --benchmark_filter=BM_BattleRenderOnly/
[[gnu::noipa]] void TimedRenderFrame(Battle& b) { b.RenderFrame(); }

// Rendering alone, the world held still: what the GL side of a frame costs.
void BM_BattleRenderOnly(benchmark::State& state) {
    Battle& b = Battle::Get();
    if (!b.failure.empty()) {
        state.SkipWithError(b.failure.c_str());
        return;
    }
    // Warm: the textures painted and uploaded, the buffers at their size.
    for (int i = 0; i < 3; ++i) b.RenderFrame();
    for (auto _ : state) TimedRenderFrame(b);
    Report(state, b);
}
BENCHMARK(BM_BattleRenderOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Rendering alone on a phone of two pixels per point at 720 x 1280, where frames over their time
// let the scene drop below the screen's resolution (the HUD stays sharp): the scale is the one the
// game's own rule settles on from these frames' times against 1/60 s.
void BM_BattleRenderOnlyDenseScreen(benchmark::State& state) {
    Battle& b = Battle::Get();
    if (!b.failure.empty()) {
        state.SkipWithError(b.failure.c_str());
        return;
    }
    outpost::render::SceneResolution resolution;
    resolution.SetDensity(2.0f);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int i = 0; i < 150 && resolution.scale() > resolution.floor(); ++i) {
        b.renderer.SetSceneScale(resolution.scale());
        b.RenderFrame();
        const auto now = Clock::now();
        resolution.Observe(std::chrono::duration<float>(now - last).count(), 1.0f / 60.0f);
        last = now;
    }
    // $OUTPOST_BENCH_DENSE_PICTURES names a pair to compare by: NAME_full.png and NAME_scaled.png.
    if (const char* name = std::getenv("OUTPOST_BENCH_DENSE_PICTURES"); name && *name) {
        b.renderer.SetSceneScale(1.0f);
        b.RenderFrame();
        b.Picture((std::string(name) + "_full.png").c_str());
        b.renderer.SetSceneScale(resolution.scale());
        b.RenderFrame();
        b.Picture((std::string(name) + "_scaled.png").c_str());
    }
    b.renderer.SetSceneScale(resolution.scale());
    for (auto _ : state) b.RenderFrame();
    Report(state, b);
    state.counters["scene_scale"] = resolution.scale();
    b.renderer.SetSceneScale(1.0f);
}
BENCHMARK(BM_BattleRenderOnlyDenseScreen)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
