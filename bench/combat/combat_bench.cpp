// Frame cost of a running battle's fire: rifles and mortars shooting into a field of soldiers,
// bullets and shells in flight, bursts querying the soldier layer. Reports allocations per frame,
// which must stay at 0 once the pools and the flights' arrays are warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "combat/projectile_system.h"
#include "combat/mortar.h"
#include "combat/riffle.h"
#include "core/object_pooler.h"
#include "platform/animation/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/world.h"
#include "units/soldier.h"

namespace {

using engine::Vector3;

// Times frames of fire against a block of 200 targets. The pooler, the projectile system and their
// stock are set up first, then the targets, then the weapons that MakeWeapon puts together. Each
// frame the weapons whose turn has come shoot at a target picked from the frame number, and the
// world steps once. FieldSoldier has an empty Death, so a target would stay in the field even if
// its health ran out. The allocation count is read only after a long warm-up, which must come
// before the timed loop.
class FieldSoldier : public outpost::Soldier {
  public:
    void Death() override {}
};

engine::TemplatePtr Effect() {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = "Effect";
    t->build = [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); };
    return t;
}

// Builds a weapon by hand: the muzzle is a child 1.5 above the weapon's own position, and
// startPoint and muzzleFlash both come from it. The caller gets a plain pointer to use while the
// world lives.
template <class W>
W* MakeWeapon(engine::World& world, Vector3 position) {
    engine::GameObject* o = world.CreateGameObject("Weapon");
    o->transform().setPosition(position);
    auto* weapon = o->AddComponent<W>();
    engine::GameObject* muzzle = world.CreateGameObject("StartPoint", &o->transform());
    muzzle->transform().setLocalPosition(Vector3(0.0f, 1.5f, 0.0f));
    weapon->startPoint = &muzzle->transform();
    weapon->muzzleFlash = muzzle->AddComponent<engine::ParticleSystem>();
    return weapon;
}

void BM_BattleFire(benchmark::State& state) {
    const int rifles = static_cast<int>(state.range(0));
    // Whole-number division: 20 rifles bring 5 mortars, 80 bring 20, and fewer than 4 rifles bring
    // none.
    const int mortars = rifles / 4;
    engine::World world;
    world.BeginBuild();
    engine::GameObject* poolerObject = world.CreateGameObject("ObjectPooler");
    auto* pooler = poolerObject->AddComponent<outpost::ObjectPooler>();
    auto* projectiles = poolerObject->AddComponent<outpost::ProjectileSystem>();
    const auto bulletCurve = engine::AnimationCurve::Linear(0.0f, 1.2f, 1.0f, 1.2f);
    const auto arc =
        engine::AnimationCurve({{0.0f, 1.5f, 12.0f, 12.0f}, {0.5f, 6.0f, 0.0f, 0.0f}, {1.05f, 0.0f, -15.0f, -15.0f}});
    // Racks grow with the weapons: for 20 rifles and 5 mortars, 40 bullets and 12 shells.
    projectiles->AddRack(outpost::ObjectPooler::RiffleBullet,
                         projectiles->AddLook("riffle_bullet", bulletCurve, nullptr), rifles * 2);
    projectiles->AddRack(outpost::ObjectPooler::MortarBullet, projectiles->AddLook("mortar_bullet", arc, nullptr),
                         mortars * 2 + 2);
    pooler->pools.push_back({outpost::ObjectPooler::MortarExplosion, Effect(), mortars + 2});
    pooler->pools.push_back({"DangerZoneParticle", Effect(), mortars * 2 + 2});
    world.EndBuild();

    std::vector<FieldSoldier*> targets;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 20; ++column) {
            engine::GameObject* o = world.CreateGameObject("Soldier");
            o->setLayer(10);
            o->transform().setPosition(Vector3(column * 1.2f - 12.0f, 0.0f, 30.0f + row * 1.2f));
            auto* capsule = o->AddComponent<engine::CapsuleCollider>();
            capsule->center = Vector3(0.0f, 1.0f, 0.0f);
            capsule->radius = 0.3f;
            auto* soldier = o->AddComponent<FieldSoldier>();
            soldier->health = 1 << 30;  // nobody falls: the load stays the same throughout
            targets.push_back(soldier);
        }
    // Rifles must go in before mortars, because the firing step tells them apart by index alone.
    std::vector<outpost::Weapon*> weapons;
    for (int i = 0; i < rifles; ++i)
        weapons.push_back(MakeWeapon<outpost::Riffle>(world, Vector3(i * 0.5f - 10.0f, 0.0f, 5.0f)));
    for (int i = 0; i < mortars; ++i) {
        auto* mortar = MakeWeapon<outpost::Mortar>(world, Vector3(i * 1.0f - 5.0f, 0.0f, 2.0f));
        mortar->speed = 20.0f;
        mortar->showDangerZone = true;
        weapons.push_back(mortar);
    }

    // Rifles every half second, mortars every two, spread over the frames as firing animations are.
    std::uint64_t frame = 0;
    auto fire = [&] {
        for (std::size_t i = 0; i < weapons.size(); ++i) {
            const std::uint64_t period = i < static_cast<std::size_t>(rifles) ? 30 : 120;
            // Adding i staggers the shots: rifle 0 fires on frame 0, rifle 1 on frame 29, and with
            // 20 rifles the first mortar (i = 20) on frame 100, at target (700 + 260) % 200 = 160.
            // A rifle's next shot comes 30 frames later, which moves its target on by 210 % 200 =
            // 10.
            if ((frame + i) % period == 0) weapons[i]->Shot(targets[(frame * 7 + i * 13) % targets.size()]);
        }
        world.Step(1.0f / 60.0f);
        ++frame;
    };
    // In 600 frames each rifle fires 20 times and each mortar 5 times, so more rounds are asked
    // for than the racks hold.
    for (int i = 0; i < 600; ++i) fire();  // every copy has flown and burst at least once
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) fire();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_BattleFire)->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond);
