#pragma once
// Every weapon kind in one row: the behaviour class it is, its look, the projectile it fires (its
// pool template, look and pools), its blast with the look and sound of its bursts, the clip its
// carrier fires from and which soldier class carries it. A new kind is a WeaponType value
// (core/game_types.h), a row here with its class and looks beside it in this folder, and its entry
// in the content's weapon list; the content's pool tags, pool templates, projectile templates,
// weapon models and firing clips, and the JSON Schemas of the content, take its part from the row.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_sound.h"
#include "combat/weapon_settings.h"
#include "core/game_types.h"
#include "models/models.h"
#include "platform/math.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace outpost {

class ProjectileSystem;
class Weapon;

// What content says about one weapon beyond the shared Weapon fields, and what the scene adds.
struct WeaponSetup : WeaponSettings {
    // Makes the muzzle flash effect; called only by the kinds that have one.
    std::function<engine::ParticleSystem*()> muzzleFlash;
};

// How a blast kind's bursts look and sound: the pool template its explosions are copies of, which
// the scene makes from this row (a burst sized to the kind's blast radius), and what is heard there.
struct BlastLook {
    std::string_view poolTemplate;  // the template's name, as content's pools list names it
    float duration = 0.0f;          // [seconds] one burst
    engine::Color color{};
    GameSound sound = GameSound::ShellBurst;
};

// A weapon's model: the name a weapon entry of the content gives as its "model", and its builder.
struct WeaponLook {
    std::string_view name;
    models::KindModel build = nullptr;
};

struct WeaponKind {
    WeaponType type;
    std::string_view name;  // as code and content spell it
    WeaponLook look;        // its own model; an entry may name another row's instead
    // Its projectile: the pool template of that name (the content's pools and projectiles name it,
    // the latter with its height curve) and how the template looks in flight. Kinds firing the same
    // projectile give it the same look.
    std::string_view projectileTemplate;
    models::KindModel projectileLook;
    const std::string& projectileTag;  // the pool its projectiles come from
    const std::string* blastTag;       // the pool of its explosions; null: no blast
    BlastLook blastLook;               // what that pool copies; blast kinds only
    float defaultRadius;               // [world units] blast radius when the content gives none; 0: no blast
    float lying;                       // [seconds] on the ground after landing, before the burst
    // Adds the kind's behaviour to `root` and sets its own fields from `setup`.
    Weapon* (*create)(engine::GameObject& root, const WeaponSetup& setup);
    // One shot of a scripted fire source's own projectile (its place) along a -> b in `time`
    // seconds, bursting as `kind` (this row) says; null: no source fires it.
    void (*launchFromSource)(ProjectileSystem& projectiles, const WeaponKind& kind, int place, engine::Vector3 a,
                             engine::Vector3 b, float time, float radius, std::int32_t damage);
    GameSound shotSound;  // heard at the muzzle as it fires (a soldier's weapon or a scripted source)
    // Reads the kind's own members of its weapon entry; null: it has none beyond the shared fields.
    WeaponSettings (*readSettings)(SettingsReader& entry, const WeaponKind& kind);
    // The clip its carrier fires from (its events call Shot); an entry's "animation" is one of the
    // rows' firing clips.
    AnimationSoldier firingAnimation = AnimationSoldier::Shot;
    // The soldier class that always carries it; Soldier: a plain soldier's, given to him.
    SoldierClass carrier = SoldierClass::Soldier;

    bool blast() const { return blastTag != nullptr; }
    bool firesFromSources() const { return launchFromSource != nullptr; }
};

// One row per WeaponType, in its order.
const std::vector<WeaponKind>& WeaponKinds();
const WeaponKind& WeaponKindOf(WeaponType type);
// Null for a name no kind has.
const WeaponKind* FindWeaponKind(std::string_view name);

// The weapon a soldier of `soldierClass` carries: the kind whose row names his class its carrier
// (grenadiers their grenades, mortar gunners their mortars), and a plain soldier
// `plainSoldierWeapon` (the armory's box for an ally, the content's choice for an enemy).
WeaponType WeaponFor(SoldierClass soldierClass, WeaponType plainSoldierWeapon);

// What the rows name, each name once, in the rows' order: the weapon models a weapon entry may
// give, the projectile templates (the content's "projectiles" keys), the clips a carrier fires from.
std::vector<std::string_view> WeaponModelNames(std::span<const WeaponKind> kinds);
std::vector<std::string_view> ProjectileTemplateNames(std::span<const WeaponKind> kinds);
std::vector<std::string_view> FiringAnimationNames(std::span<const WeaponKind> kinds);
// Whether the template's flights are arcs that burst (a blast kind fires it), not straight shots.
bool ArcingProjectile(std::span<const WeaponKind> kinds, std::string_view projectileTemplate);
// The look of the weapon model or of the projectile template of that name; null: no row has it.
models::KindModel FindWeaponLook(std::string_view model);
models::KindModel FindProjectileLook(std::string_view projectileTemplate);

}  // namespace outpost
