/*
 * Holds the table of weapon kinds and the look-ups over it. A row ties a kind's names, looks,
 * pools and sounds to the functions that create its behaviour and launch its projectile from a
 * scripted source. The table is built on first use and stays unchanged afterwards. WeaponKindOf
 * indexes it by the enumerator's value, so the rows must stand in the order of WeaponType, while
 * the finders search it by name. The list functions work on whichever rows they are handed.
 */
#include "combat/weapon_kinds.h"

#include <algorithm>

#include "combat/grenade.h"
#include "combat/mortar.h"
#include "combat/projectile_system.h"
#include "combat/riffle.h"
#include "combat/sub_machine_gun.h"
#include "combat/weapon_looks.h"
#include "core/object_pooler.h"
#include "platform/game_object.h"

namespace outpost {
namespace {

Weapon* CreateRiffle(engine::GameObject& root, const WeaponSetup& setup) {
    auto* r = root.AddComponent<Riffle>();
    // The setup must hold a function here, since calling an empty std::function throws.
    r->muzzleFlash = setup.muzzleFlash();
    return r;
}

Weapon* CreateMachineGun(engine::GameObject& root, const WeaponSetup& setup) {
    auto* r = root.AddComponent<SubMachineGun>();
    r->muzzleFlash = setup.muzzleFlash();
    return r;
}

// Does not call setup.muzzleFlash, so a grenade's setup may leave it empty.
Weapon* CreateGrenade(engine::GameObject& root, const WeaponSetup& setup) {
    auto* g = root.AddComponent<Grenade>();
    g->radius = setup.radius;
    g->showDangerZone = setup.showDangerZone;
    return g;
}

Weapon* CreateMortar(engine::GameObject& root, const WeaponSetup& setup) {
    auto* m = root.AddComponent<Mortar>();
    m->radius = setup.radius;
    m->showDangerZone = setup.showDangerZone;
    m->muzzleFlash = setup.muzzleFlash();
    return m;
}

// Has the full signature of launchFromSource so that it fits the row, but drops the kind, the
// radius and the damage: a scripted tracer is launched with only its place, path and flight time.
void LaunchTracer(ProjectileSystem& projectiles, const WeaponKind&, int place, engine::Vector3 a, engine::Vector3 b,
                  float time, float, std::int32_t) {
    projectiles.SpawnEnviromentBullet(place, a, b, time);
}

void LaunchGrenade(ProjectileSystem& projectiles, const WeaponKind& kind, int place, engine::Vector3 a,
                   engine::Vector3 b, float time, float radius, std::int32_t damage) {
    projectiles.SpawnEnviromentGrenade(kind, place, a, b, time, radius, damage);
}

void LaunchShell(ProjectileSystem& projectiles, const WeaponKind& kind, int place, engine::Vector3 a, engine::Vector3 b,
                 float time, float radius, std::int32_t damage) {
    projectiles.SpawnEnviromentMortar(kind, place, a, b, time, radius, damage);
}

// The bursts of the two blast kinds: a grenade's short and yellow, a shell's longer and redder.
constexpr BlastLook kGrenadeBurst{"grenade_explosion", 0.8f, {1.0f, 0.7f, 0.2f, 1.0f}, GameSound::GrenadeBurst};
constexpr BlastLook kMortarBurst{"mortar_explosion", 1.0f, {1.0f, 0.55f, 0.15f, 1.0f}, GameSound::ShellBurst};

// A linear search keeps the names in the order they first appear, which a set would not, and the
// lists are only as long as the table.
void AddOnce(std::vector<std::string_view>& names, std::string_view name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

const std::vector<WeaponKind>& WeaponKinds() {
    // A function-local static is built once, even when threads race to the first call. The vector
    // is const, so references and pointers to its rows stay valid for the rest of the run.
    static const std::vector<WeaponKind> kinds = [] {
        // Fields a row leaves out take their default initializer, or else zero or null. The
        // rifle's row names no blastTag, so blast() is false for it, and only the grenade's row
        // sets lying, so the other kinds have 0.
        std::vector<WeaponKind> k{
            {.type = WeaponType::Riffle,
             .look = {"weapon_rifle", RifleLook},
             .projectileTemplate = "riffle_bullet",
             .projectileLook = TracerLook,
             .projectileTag = ObjectPooler::RiffleBullet,
             .create = CreateRiffle,
             .launchFromSource = LaunchTracer,
             .shotSound = GameSound::RifleShot,
             .firingAnimation = AnimationSoldier::Shot},
            {.type = WeaponType::Grenade,
             .look = {"weapon_grenade", GrenadeLook},
             .projectileTemplate = "grenade_bullet",
             .projectileLook = GrenadeProjectileLook,
             .projectileTag = ObjectPooler::GrenadeBullet,
             .blastTag = &ObjectPooler::GrenadeExplosion,
             .blastLook = kGrenadeBurst,
             .defaultRadius = Grenade::kDefaultRadius,
             .lying = Grenade::kDefaultDelayExplosion,
             .create = CreateGrenade,
             .launchFromSource = LaunchGrenade,
             .shotSound = GameSound::GrenadeThrow,
             .readSettings = ReadBlastSettings,
             .firingAnimation = AnimationSoldier::ThrowGrenade,
             .carrier = SoldierClass::Grenadier},
            {.type = WeaponType::Mortar,
             .look = {"weapon_mortar", MortarLook},
             .projectileTemplate = "mortar_bullet",
             .projectileLook = ShellLook,
             .projectileTag = ObjectPooler::MortarBullet,
             .blastTag = &ObjectPooler::MortarExplosion,
             .blastLook = kMortarBurst,
             .defaultRadius = Mortar::kDefaultRadius,
             .create = CreateMortar,
             .launchFromSource = LaunchShell,
             .shotSound = GameSound::MortarLaunch,
             .readSettings = ReadBlastSettings,
             .firingAnimation = AnimationSoldier::Mortar,
             .carrier = SoldierClass::MortarGunner},
            // Its shots are rifle bullets; scripted machine-gun fire has no projectile of its own.
            {.type = WeaponType::MachineGun,
             .look = {"weapon_machinegun", MachineGunLook},
             .projectileTemplate = "riffle_bullet",
             .projectileLook = TracerLook,
             .projectileTag = ObjectPooler::RiffleBullet,
             .create = CreateMachineGun,
             .shotSound = GameSound::MachineGunShot,
             .firingAnimation = AnimationSoldier::Shot3},
        };
        // Taken from the enumerator so that a row cannot spell its name differently; it has to
        // happen before the table is handed out, because FindWeaponKind compares this field.
        for (WeaponKind& kind : k) kind.name = EnumName(kind.type);
        return k;
    }();
    return kinds;
}

const WeaponKind& WeaponKindOf(WeaponType type) {
    const auto& kinds = WeaponKinds();
    const auto index = static_cast<std::size_t>(type);
    // A value past the last row gets the first one, the rifle's, instead of reading beyond the
    // vector.
    return index < kinds.size() ? kinds[index] : kinds.front();
}

const WeaponKind* FindWeaponKind(std::string_view name) {
    for (const WeaponKind& kind : WeaponKinds())
        if (kind.name == name) return &kind;
    return nullptr;
}

WeaponType WeaponFor(SoldierClass soldierClass, WeaponType plainSoldierWeapon) {
    // Has to come before the search: the rifle's and the machine gun's rows keep the default
    // carrier, Soldier, so the loop would give every plain soldier a rifle whatever he was
    // assigned. A grenadier passes this line and gets Grenade even if plainSoldierWeapon is
    // MachineGun.
    if (soldierClass == SoldierClass::Soldier) return plainSoldierWeapon;
    for (const WeaponKind& kind : WeaponKinds())
        if (kind.carrier == soldierClass) return kind.type;
    // Reached only for a class that no row names as its carrier.
    return WeaponType::Riffle;
}

std::vector<std::string_view> WeaponModelNames(std::span<const WeaponKind> kinds) {
    std::vector<std::string_view> out;
    for (const WeaponKind& kind : kinds) AddOnce(out, kind.look.name);
    return out;
}

// With the full table the rifle and the machine gun both name riffle_bullet, so four rows give
// three names: riffle_bullet, grenade_bullet, mortar_bullet.
std::vector<std::string_view> ProjectileTemplateNames(std::span<const WeaponKind> kinds) {
    std::vector<std::string_view> out;
    for (const WeaponKind& kind : kinds) AddOnce(out, kind.projectileTemplate);
    return out;
}

std::vector<std::string_view> FiringAnimationNames(std::span<const WeaponKind> kinds) {
    std::vector<std::string_view> out;
    for (const WeaponKind& kind : kinds) AddOnce(out, EnumName(kind.firingAnimation));
    return out;
}

// One blast row firing the template is enough. With the full table mortar_bullet gives true and
// riffle_bullet false, as does a name that no row has.
bool ArcingProjectile(std::span<const WeaponKind> kinds, std::string_view projectileTemplate) {
    return std::any_of(kinds.begin(), kinds.end(), [&](const WeaponKind& kind) {
        return kind.blast() && kind.projectileTemplate == projectileTemplate;
    });
}

models::KindModel FindWeaponLook(std::string_view model) {
    for (const WeaponKind& kind : WeaponKinds())
        if (kind.look.name == model) return kind.look.build;
    return nullptr;
}

// The first row with the template answers for all that share it: for riffle_bullet that is the
// rifle's, so a different look in the machine gun's row would not be found here.
models::KindModel FindProjectileLook(std::string_view projectileTemplate) {
    for (const WeaponKind& kind : WeaponKinds())
        if (kind.projectileTemplate == projectileTemplate) return kind.projectileLook;
    return nullptr;
}

}  // namespace outpost
