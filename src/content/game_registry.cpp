// The game's own rows of the content tables. Buildings of the base and the projectiles' behaviours
// come with the battle; until then the pools hold the looks, and a building type in game.json is
// reported as unknown.
#include "content/content_registry.h"
#include "content/models/models.h"
#include "content/scene_builder.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"

namespace outpost::content {
namespace {

using engine::GameObject;
using Kind = engine::ParticleSystem::Kind;

PoolTemplateKind ModelOnly(std::string name, std::string model) {
    return {std::move(name), [model](GameObject& root, SceneContext&) { models::Build(root, model); }};
}

// A pooled effect plays each time the pool hands it out (activation plays it again).
PoolTemplateKind EffectKind(std::string name, Kind kind, float duration, float size, engine::Color color) {
    return {std::move(name), [=](GameObject& root, SceneContext&) {
                auto* p = root.AddComponent<engine::ParticleSystem>();
                p->kind = kind;
                p->duration = duration;
                p->startLifetime = duration;
                p->startSize = size;
                p->startColor = color;
                p->playOnAwake = true;
            }};
}

}  // namespace

ContentRegistry ContentRegistry::Game() {
    ContentRegistry r;
    r.poolTemplates = {
        {"token", [](GameObject& root, SceneContext& scene) { scene.tokenTemplate->build(root); }},
        ModelOnly("riffle_bullet", "bullet"),
        ModelOnly("mortar_bullet", "shell"),
        ModelOnly("grenade_bullet", "grenade"),
        EffectKind("mortar_explosion", Kind::Burst, 1.0f, 3.5f, {1.0f, 0.55f, 0.15f, 1.0f}),
        EffectKind("grenade_explosion", Kind::Burst, 0.8f, 2.5f, {1.0f, 0.7f, 0.2f, 1.0f}),
        EffectKind("explosion_clouds", Kind::Smoke, 1.2f, 2.0f, {0.95f, 0.95f, 0.85f, 0.9f}),
        EffectKind("spawn_effect", Kind::Ring, 0.8f, 1.6f, {0.4f, 0.8f, 1.0f, 0.9f}),
        // SpawnDangerZone sets the marker's size and life on each use.
        EffectKind("danger_zone", Kind::Ring, 2.0f, 3.0f, {1.0f, 0.15f, 0.1f, 0.8f}),
    };
    r.obstacleModels = {"sandbag", "crate", "wall"};
    r.makeEnemy = [](GameObject& enemy, const EnemyContent&, LevelData&) {
        models::Build(enemy, "soldier", models::Team::Enemy);
    };
    return r;
}

}  // namespace outpost::content
