#include "combat/weapon_kinds.h"

#include "combat/grenade.h"
#include "combat/mortar.h"
#include "combat/riffle.h"
#include "combat/sub_machine_gun.h"
#include "core/object_pooler.h"
#include "platform/game_object.h"

namespace outpost {
namespace {

Weapon* CreateRiffle(engine::GameObject& root, const WeaponSetup& setup) {
    auto* r = root.AddComponent<Riffle>();
    r->muzzleFlash = setup.muzzleFlash();
    return r;
}

Weapon* CreateMachineGun(engine::GameObject& root, const WeaponSetup& setup) {
    auto* r = root.AddComponent<SubMachineGun>();
    r->muzzleFlash = setup.muzzleFlash();
    return r;
}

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

}  // namespace

const std::vector<WeaponKind>& WeaponKinds() {
    static const std::vector<WeaponKind> kinds = [] {
        std::vector<WeaponKind> k{
            {WeaponType::Riffle, "", "riffle_bullet", ObjectPooler::RiffleBullet, nullptr, 0.0f, 0.0f, true,
             CreateRiffle},
            {WeaponType::Grenade, "", "grenade_bullet", ObjectPooler::GrenadeBullet, &ObjectPooler::GrenadeExplosion,
             Grenade::kDefaultRadius, Grenade::kDefaultDelayExplosion, true, CreateGrenade},
            {WeaponType::Mortar, "", "mortar_bullet", ObjectPooler::MortarBullet, &ObjectPooler::MortarExplosion,
             Mortar::kDefaultRadius, 0.0f, true, CreateMortar},
            // Scripted machine-gun fire has no projectile of its own; its shots are rifle bullets.
            {WeaponType::MachineGun, "", "riffle_bullet", ObjectPooler::RiffleBullet, nullptr, 0.0f, 0.0f, false,
             CreateMachineGun},
        };
        for (WeaponKind& kind : k) kind.name = EnumName(kind.type);
        return k;
    }();
    return kinds;
}

const WeaponKind& WeaponKindOf(WeaponType type) {
    const auto& kinds = WeaponKinds();
    const auto index = static_cast<std::size_t>(type);
    return index < kinds.size() ? kinds[index] : kinds.front();
}

const WeaponKind* FindWeaponKind(std::string_view name) {
    for (const WeaponKind& kind : WeaponKinds())
        if (kind.name == name) return &kind;
    return nullptr;
}

WeaponType WeaponFor(SoldierClass soldierClass, WeaponType plainSoldierWeapon) {
    switch (soldierClass) {
        case SoldierClass::Soldier: return plainSoldierWeapon;
        case SoldierClass::Grenadier: return WeaponType::Grenade;
        case SoldierClass::MortarGunner: return WeaponType::Mortar;
    }
    return WeaponType::Riffle;
}

}  // namespace outpost
