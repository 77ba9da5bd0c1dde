#pragma once
// Every weapon kind in one row: the behaviour class it is, the projectile it fires and the pools
// that serve it, its blast, and which soldier class carries it. A new kind is a WeaponType value
// (core/game_types.h), a row here, its entry in the content's weapon list and its models.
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

class ProjectileSystem;
class Weapon;

// What content says about one weapon beyond the shared Weapon fields, and what the scene adds.
struct WeaponSetup : WeaponSettings {
    // Makes the muzzle flash effect; called only by the kinds that have one.
    std::function<engine::ParticleSystem*()> muzzleFlash;
};

struct WeaponKind {
    WeaponType type;
    std::string_view name;             // as code and content spell it
    std::string_view projectileModel;  // the look of its projectile (the pool template of that name)
    const std::string& projectileTag;  // the pool its projectiles come from
    const std::string* blastTag;       // the pool of its explosions; null: no blast
    float defaultRadius;               // [world units] blast radius when the content gives none; 0: no blast
    float lying;                       // [seconds] on the ground after landing, before the burst
    // Adds the kind's behaviour to `root` and sets its own fields from `setup`.
    Weapon* (*create)(engine::GameObject& root, const WeaponSetup& setup);
    // One shot of a scripted fire source's own projectile (its place) along a -> b in `time`
    // seconds; null: no source fires it.
    void (*launchFromSource)(ProjectileSystem& projectiles, int place, engine::Vector3 a, engine::Vector3 b, float time,
                             float radius, std::int32_t damage);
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
