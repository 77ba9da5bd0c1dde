#pragma once
// Small battlefields for the weapon, projectile and fire-source tests: the projectiles with their
// three racks and looks, the object pool with their explosions and the danger-zone markers; soldiers on the soldier
// layer; the player's body on the player layer with its health. Static game state is reset
// before and after every test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/bullet_enviroment.h"
#include "combat/projectile_system.h"
#include "combat/grenade.h"
#include "combat/mortar.h"
#include "combat/riffle.h"
#include "combat/sub_machine_gun.h"
#include "combat/weapon.h"
#include "combat/weapon_kinds.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "core/object_pooler.h"
#include "platform/animation/animation_curve.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/random.h"
#include "platform/template.h"
#include "platform/world.h"
#include "player/player_health.h"
#include "units/soldier.h"
#include "support/game_statics.h"

namespace outpost::testing {

inline constexpr int kSoldierLayer = 10;
inline constexpr int kPlayerLayer = 6;
inline constexpr float kFrame = 1.0f / 60.0f;

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Bullets end 1.2 above the ground; shells and grenades rise from 1.5 to 6 and come down to the
// ground a little past the end of the flight, as the game's curves do.
inline engine::AnimationCurve BulletCurve() { return engine::AnimationCurve::Linear(0.0f, 1.2f, 1.0f, 1.2f); }
inline engine::AnimationCurve ArcCurve() {
    return engine::AnimationCurve(
        {{0.0f, 1.5f, 12.0f, 12.0f}, {0.5f, 6.0f, 0.0f, 0.0f}, {1.05f, 0.0f, -15.0f, -15.0f}});
}

// The smallest soldier there is: the real base with a death that is only counted.
class TestSoldier : public Soldier {
  public:
    int deaths = 0;
    void Death() override { ++deaths; }
};

// One projectile followed by its place among the flights, read like the object it once was.
struct Shot {
    const ProjectileSystem* projectiles = nullptr;
    int place = -1;
    std::optional<ProjectileSystem::FlightView> flight() const {
        return projectiles ? projectiles->FlightOn(place) : std::nullopt;
    }
    bool flying() const { return flight().has_value(); }
    engine::Vector3 position() const { return flight() ? flight()->position : engine::Vector3(NAN); }
    engine::Quaternion rotation() const { return flight() ? flight()->rotation : engine::Quaternion(); }
    engine::Vector3 forward() const { return rotation() * engine::Vector3(0.0f, 0.0f, 1.0f); }
};

inline engine::TemplatePtr EffectTemplate(std::string name) {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = std::move(name);
    t->build = [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); };
    return t;
}

struct PoolSizes {
    int riffle = 3;
    int mortar = 2;
    int grenade = 2;
};

class CombatTest : public ::testing::Test {
  protected:
    CombatTest() {
        engine::Log::SetEcho(false);
        ResetStatics();
        world = std::make_unique<engine::World>();
        engine::Physics::ResetLayerMatrix();
        engine::Physics::setQueriesHitTriggers(true);
        engine::Random::InitState(7);
    }
    ~CombatTest() override {
        world.reset();
        ResetStatics();
    }

    static void ResetStatics() { ResetGameStatics(); }

    // The projectiles and the pool as the game configures them, made at once (before the first
    // frame), with two copies of an effect for each of `morePools` (a new kind's bursts).
    ObjectPooler* BuildPool(PoolSizes sizes = {}, const std::vector<std::string>& morePools = {}) {
        world->BeginBuild();
        engine::GameObject* o = world->CreateGameObject("ObjectPooler");
        pooler = o->AddComponent<ObjectPooler>();
        projectiles = o->AddComponent<ProjectileSystem>();
        const int bullet = projectiles->AddLook("riffle_bullet", BulletCurve(), nullptr);
        const int shell = projectiles->AddLook("mortar_bullet", ArcCurve(), nullptr);
        const int grenade = projectiles->AddLook("grenade_bullet", ArcCurve(), nullptr);
        projectiles->AddRack(ObjectPooler::RiffleBullet, bullet, sizes.riffle);
        projectiles->AddRack(ObjectPooler::MortarBullet, shell, sizes.mortar);
        projectiles->AddRack(ObjectPooler::GrenadeBullet, grenade, sizes.grenade);
        pooler->pools.push_back({ObjectPooler::MortarExplosion, EffectTemplate("MortarBoom"), 2});
        pooler->pools.push_back({ObjectPooler::GrenadeExplosion, EffectTemplate("GrenadeBoom"), 2});
        pooler->pools.push_back({"DangerZoneParticle", EffectTemplate("DangerZone"), 2});
        for (const std::string& tag : morePools) pooler->pools.push_back({tag, EffectTemplate(tag), 2});
        world->EndBuild();
        return pooler;
    }

    // The projectile launched last from the tag's rack.
    Shot Last(const std::string& tag) const {
        const auto flights = projectiles->Flights(tag);
        return {projectiles, flights.empty() ? -1 : flights.back().place};
    }
    // A fire source's own projectile, resting at `rest` until launched.
    Shot OwnProjectile(const std::string& look, engine::Vector3 rest = engine::Vector3(0.0f)) {
        return {projectiles, projectiles->AddSourcePlace(projectiles->FindLook(look), rest)};
    }

    // A soldier standing at `position` with a collider on the soldier layer.
    TestSoldier* AddSoldier(engine::Vector3 position, std::int32_t health = 1000) {
        engine::GameObject* o = world->CreateGameObject("Soldier" + std::to_string(soldiers.size()));
        o->setLayer(kSoldierLayer);
        o->transform().setPosition(position);
        auto* collider = o->AddComponent<engine::CapsuleCollider>();
        collider->center = engine::Vector3(0.0f, 1.0f, 0.0f);
        collider->radius = 0.3f;
        auto* soldier = o->AddComponent<TestSoldier>();
        soldier->maxHealth = health;
        soldier->health = health;
        soldiers.push_back(soldier);
        return soldier;
    }

    // The player's body: a collider on the player layer carrying the health, at full health.
    PlayerHealth* AddPlayer(engine::Vector3 position, std::int32_t maxHealth = 100) {
        engine::GameObject* o = world->CreateGameObject("Player");
        o->setLayer(kPlayerLayer);
        o->transform().setPosition(position);
        auto* collider = o->AddComponent<engine::CapsuleCollider>();
        collider->center = engine::Vector3(0.0f, 1.0f, 0.0f);
        collider->radius = 0.4f;
        auto* health = o->AddComponent<PlayerHealth>();
        health->maxHealth = maxHealth;
        health->FullHp();
        return health;
    }

    // A weapon of kind W with its muzzle marker `muzzle` above the weapon's origin.
    template <class W>
    W* AddWeapon(engine::Vector3 position, engine::Vector3 muzzle = engine::Vector3(0.0f, 1.5f, 0.0f)) {
        engine::GameObject* o = world->CreateGameObject("Weapon");
        o->transform().setPosition(position);
        engine::GameObject* marker = world->CreateGameObject("StartPoint", &o->transform());
        marker->transform().setLocalPosition(muzzle);
        auto* weapon = o->AddComponent<W>();
        weapon->startPoint = &marker->transform();
        if constexpr (requires { weapon->muzzleFlash; })
            weapon->muzzleFlash = marker->AddComponent<engine::ParticleSystem>();
        return weapon;
    }

    // The copies of one pool, in the order they were made.
    std::vector<engine::GameObject*> Copies(const std::string& tag) const {
        std::vector<engine::GameObject*> out;
        engine::GameObject* group = pooler->gameObject().FindChild(tag);
        if (!group) return out;
        for (int i = 0; i < group->transform().childCount(); ++i)
            out.push_back(&group->transform().GetChild(i)->gameObject());
        return out;
    }
    // Projectiles in flight from the tag's rack, or the tag's pool copies that are out.
    int ActiveCopies(const std::string& tag) const {
        if (projectiles && projectiles->HasRack(tag)) return static_cast<int>(projectiles->InFlight(tag));
        int n = 0;
        for (engine::GameObject* c : Copies(tag)) n += c->activeSelf() ? 1 : 0;
        return n;
    }

    // One frame first, so that the world's delta time is a whole frame when a test launches
    // something between frames, as the soldiers' animation events do within one.
    void Settle() { world->StepFrames(1); }

    std::unique_ptr<engine::World> world;
    ObjectPooler* pooler = nullptr;
    ProjectileSystem* projectiles = nullptr;
    std::vector<TestSoldier*> soldiers;
};

}  // namespace outpost::testing
