#pragma once
// Every weapon kind in one row: the behaviour class it is, the projectile it fires and the pools
// that serve it, its blast and the look of its bursts, and which soldier class carries it. A new
// kind is a WeaponType value (core/game_types.h), a row here, its entry in the content's weapon
// list and its models; the content's pool tags and pool templates, and the JSON Schemas of the
// content, take its part from the row.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_sound.h"
#include "combat/weapon_settings.h"
#include "core/game_types.h"
#include "platform/math.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace outpost {

class Bullet;
class Weapon;

// What content says about one weapon beyond the shared Weapon fields, and what the scene adds.
struct WeaponSetup : WeaponSettings {
    // Makes the muzzle flash effect; called only by the kinds that have one.
    std::function<engine::ParticleSystem*()> muzzleFlash;
};

// How a blast kind's bursts look: the pool template its explosions are copies of, which the scene
// makes from this row (a burst sized to the kind's blast radius).
struct BlastLook {
    std::string_view poolTemplate;  // the template's name, as content's pools list names it
    float duration = 0.0f;          // [seconds] one burst
    engine::Color color{};
};

struct WeaponKind {
    WeaponType type;
    std::string_view name;             // as code and content spell it
    std::string_view projectileModel;  // the look of its projectile (the pool template of that name)
    const std::string& projectileTag;  // the pool its projectiles come from
    const std::string* blastTag;       // the pool of its explosions; null: no blast
    BlastLook blastLook;               // what that pool copies; blast kinds only
    float defaultRadius;               // [world units] blast radius when the content gives none; 0: no blast
    float lying;                       // [seconds] on the ground after landing, before the burst
    // Adds the kind's behaviour to `root` and sets its own fields from `setup`.
    Weapon* (*create)(engine::GameObject& root, const WeaponSetup& setup);
    // One shot of a scripted fire source along a -> b in `time` seconds; null: no source fires it.
    void (*launchFromSource)(Bullet& bullet, engine::Vector3 a, engine::Vector3 b, float time, float radius,
                             std::int32_t damage);
    GameSound shotSound;  // heard at the muzzle as it fires (a soldier's weapon or a scripted source)
    // Reads the kind's own members of its weapon entry; null: it has none beyond the shared fields.
    WeaponSettings (*readSettings)(SettingsReader& entry, const WeaponKind& kind);

    bool blast() const { return blastTag != nullptr; }
    bool firesFromSources() const { return launchFromSource != nullptr; }
};

// One row per WeaponType, in its order.
const std::vector<WeaponKind>& WeaponKinds();
const WeaponKind& WeaponKindOf(WeaponType type);
// Null for a name no kind has.
const WeaponKind* FindWeaponKind(std::string_view name);

// The weapon a soldier of `soldierClass` carries: grenadiers their grenades, mortar gunners their
// mortars, and a plain soldier `plainSoldierWeapon` (the armory's box for an ally, the content's
// choice for an enemy).
WeaponType WeaponFor(SoldierClass soldierClass, WeaponType plainSoldierWeapon);

}  // namespace outpost
