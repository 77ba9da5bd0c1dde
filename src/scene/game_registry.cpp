// The game's own rows of the content tables: the building kinds (building_kinds/) and the looks
// and behaviours of every pooled copy (the projectiles' and bursts' from the weapon rows).
#include "building_kinds/building_kinds.h"
#include "combat/weapon_kinds.h"
#include "scene/effect_builder.h"
#include "scene/battle_builder.h"
#include "content/content_loader.h"
#include "content/content_registry.h"
#include "scene/game_registry.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"

namespace outpost::scene {
namespace {

using engine::GameObject;
using engine::Vector3;
using Kind = engine::ParticleSystem::Kind;

// A weapon kind's projectile template: the hidden copy its flights are drawn from, in its row's look.
content::PoolTemplateKind ProjectileKind(const WeaponKind& weapon) {
    return {std::string(weapon.projectileTemplate),
            [look = weapon.projectileLook](GameObject& root, content::BuildContext&) {
                if (look) look(root);
            }};
}

// A pooled effect plays each time the pool hands it out (activation plays it again).
content::PoolTemplateKind EffectKind(std::string name, Kind kind, float duration, float size, engine::Color color) {
    return {std::move(name), [=](GameObject& root, content::BuildContext&) {
                AddEffect(root, kind, duration, size, color)->playOnAwake = true;
            }};
}

// A weapon kind's pooled blast, as its row's blast look says: its size follows the kind's blast radius.
content::PoolTemplateKind BlastKind(const WeaponKind& weapon) {
    const BlastLook& look = weapon.blastLook;
    std::string name(look.poolTemplate);
    content::PoolTemplateKind kind = EffectKind(name, Kind::Burst, look.duration, 1.0f, look.color);
    return {std::move(name), [build = std::move(kind.build), weaponType = std::string(weapon.name)](
                                 GameObject& root, content::BuildContext& scene) {
                build(root, scene);
                if (auto* p = root.GetComponent<engine::ParticleSystem>(); p && scene.content)
                    p->startSize = BlastEffectSize(*scene.content, weaponType, p->startSize);
            }};
}

}  // namespace

content::ContentRegistry GameRows() {
    content::ContentRegistry r;
    r.buildingTypes = building_kinds::BuildingKinds();
    r.poolTemplates = {
        {"token", [](GameObject& root, content::BuildContext& scene) { scene.tokenTemplate->build(root); }},
    };
    // Each weapon kind's projectile, once for the kinds that fire the same one.
    for (const WeaponKind& weapon : WeaponKinds())
        if (!r.FindPoolTemplate(weapon.projectileTemplate)) r.poolTemplates.push_back(ProjectileKind(weapon));
    // Each blast kind's bursts, from its weapon row.
    for (const WeaponKind& weapon : WeaponKinds())
        if (weapon.blast()) r.poolTemplates.push_back(BlastKind(weapon));
    r.poolTemplates.insert(
        r.poolTemplates.end(),
        {
            EffectKind("explosion_clouds", Kind::Smoke, 1.2f, 2.0f, {0.95f, 0.95f, 0.85f, 0.9f}),
            EffectKind("spawn_effect", Kind::Ring, 0.8f, 1.6f, {0.4f, 0.8f, 1.0f, 0.9f}),
            // SpawnDangerZone sets the marker's size and life on each use. A crimson leaning to magenta:
            // a pure red ring on the grass is all but lost to red-green colour-blind players.
            EffectKind("danger_zone", Kind::Ring, 2.0f, 3.0f, {0.88f, 0.0f, 0.68f, 0.9f}),
        });
    r.obstacleModels = {"sandbag", "crate", "wall"};
    return r;
}

}  // namespace outpost::scene
