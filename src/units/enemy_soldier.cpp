/*
 * Switches a placed enemy between idling and fighting. ReadyToBattle starts the wait and arms him;
 * Update then runs the handler of the current state, and both handlers go through SearchTarget:
 * IdleState once per wait, CombatState every frame. After Death neither branch of Update matches,
 * so he no longer searches.
 */
#include "units/enemy_soldier.h"

#include "combat/weapon.h"
#include "combat/weapon_kinds.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/world.h"
#include "units/units_manager.h"

namespace outpost {

namespace {
constexpr float kSearchWaitMin = 0.5f;  // [seconds] between two searches while idle
constexpr float kSearchWaitMax = 2.0f;
}  // namespace

void EnemySoldier::Update() {
    if (state == SoldierState::Combat) {
        CombatState(SoldierOwn::Enemy);
    } else if (state == SoldierState::Idle) {
        IdleState();
    }
}

void EnemySoldier::ReadyToBattle() {
    GoToIdleState();
    // The overload without an argument comes from Soldier; the using declaration keeps the
    // override from hiding it.
    ChangeSoldierClass();
}

void EnemySoldier::ChangeSoldierClass(SoldierClass newClass) {
    soldierClass = newClass;
    const WeaponType type = WeaponFor(newClass, weaponType);  // the armory arms only the allies
    const engine::ObjectTemplate* weaponTemplate =
        UnitsManager::instance ? UnitsManager::instance->GetWeapon(type) : nullptr;
    // With no units manager or no template he keeps the new class and whatever weapon he had.
    if (!weaponTemplate) return;
    engine::GameObject* copy = world().Instantiate(*weaponTemplate, weaponSlot ? weaponSlot.get() : &transform());
    weapon = copy->GetComponent<Weapon>();
    if (Weapon* w = weapon.get()) {
        w->Show(true);
        w->IsDamagedPlayer(true);
    }
}

void EnemySoldier::Death() {
    SetDead(true);
    state = SoldierState::Death;
    SetAnimation(static_cast<int>(AnimationSoldier::Death));
    if (UnitsManager::instance) UnitsManager::instance->RemoveEnemySoldierFromLive(this);
}

void EnemySoldier::RandomStartShotTimer() { timer = engine::Random::Range(kSearchWaitMin, kSearchWaitMax); }

void EnemySoldier::GoToIdleState() {
    RandomStartShotTimer();
    state = SoldierState::Idle;
    SetAnimation(static_cast<int>(AnimationSoldier::Idle));
}

void EnemySoldier::IdleState() {
    timer -= engine::Time::deltaTime();
    if (timer > 0.0f) return;
    // Drawn again before the search, so a failed one costs a new wait of 0.5 to 2 seconds rather
    // than a search every frame.
    RandomStartShotTimer();
    if (!SearchTarget(SoldierOwn::Enemy)) return;
    EnterCombat();
}

void EnemySoldier::EnterCombat() {
    state = SoldierState::Combat;
    // An unarmed enemy still enters combat but keeps the idle animation.
    if (Weapon* w = weapon.get()) {
        SetAnimation(static_cast<int>(w->animationSoldier));
        if (soldierClass == SoldierClass::MortarGunner && mortarPoint) w->SetNewParent(mortarPoint.get());
    }
}

void EnemySoldier::CombatState(SoldierOwn soldierOwn) {
    if (!SearchTarget(soldierOwn)) {
        GoToIdleState();
        return;
    }
    FaceTargetOrDropTheFallen();
}

}  // namespace outpost
