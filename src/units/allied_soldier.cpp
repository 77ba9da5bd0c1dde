#include "units/allied_soldier.h"

#include "combat/weapon.h"
#include "core/game_manager.h"
#include "core/global_var.h"
#include "core/object_pooler.h"
#include "hud/help_icon.h"
#include "hud/help_indicators.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation_world.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/world.h"
#include "units/body_carrier.h"
#include "units/units_manager.h"

namespace outpost {

namespace {
constexpr float kSpawnHeight = 1.0f;  // [world units] where a soldier is put into play
constexpr std::int32_t kHealthInPlay = 100;
constexpr float kBehindPosition = 1.5f;    // [world units] a starting soldier walks in from here
constexpr float kArrivalDistance = 0.01f;  // [world units]
constexpr int kImmortalMin = 15;           // [whole seconds] building soldiers' immortality
constexpr int kImmortalMaxExclusive = 45;
}  // namespace

void AlliedSoldier::Update() {
    CalculateImmortality();
    if (state == SoldierState::Combat) {
        CombatState(SoldierOwn::Allied);
    } else if (state == SoldierState::MoveToPosition) {
        MoveState();
    }
}

void AlliedSoldier::Spawn(engine::Vector3 position, bool owesToken, bool onPosition) {
    if (!onPosition && ObjectPooler::Instance)
        ObjectPooler::Instance->SpawnFromPool(ObjectPooler::SpawnEffect, position, engine::Identity());
    spawnOnPosition = onPosition;
    transform().setPosition(engine::Vector3(position.x, kSpawnHeight, position.z));
    Rotator(engine::Identity());
    Show(true, owesToken);
    MoveToPosition();
}

void AlliedSoldier::SetClass(SoldierClass newClass) { ChangeSoldierClass(newClass); }

void AlliedSoldier::Show(bool value, bool owesToken) {
    gameObject().SetActive(value);
    health = kHealthInPlay;
    SetDead(false);
    SetTrigger(false);
    tokenThx = owesToken;
    TemporaryImmortality();
}

bool AlliedSoldier::IsShow() const { return gameObject().activeSelf(); }

void AlliedSoldier::Destroy() { engine::Destroy(&gameObject()); }

void AlliedSoldier::TemporaryImmortality() {
    if (spawnOnPosition) {
        isGod = false;
    } else {
        isGod = true;
        immortalityTickRate = ImmortalityRandomTime();
    }
}

float AlliedSoldier::ImmortalityRandomTime() {
    return static_cast<float>(engine::Random::Range(kImmortalMin, kImmortalMaxExclusive));
}

void AlliedSoldier::CalculateImmortality() {
    if (!isGod) return;
    immortalityTickRate -= engine::Time::deltaTime();
    if (immortalityTickRate <= 0.0f) isGod = false;
}

void AlliedSoldier::MoveToPosition() {
    engine::Vector3 position(0.0f);
    std::int32_t number = soldierPosNumber;
    holdsPosition_ = false;
    if (!UnitsManager::instance ||
        !UnitsManager::instance->ReturnFreePosition(position, number, soldierClass, spawnOnPosition)) {
        engine::Log::Info("НЕТУ СВОБОДНЫХ ТОЧЕК");
        StandWithoutPosition();
        return;
    }
    soldierPosNumber = number;
    holdsPosition_ = true;
    if (spawnOnPosition) transform().setPosition(engine::Vector3(position.x, position.y, position.z - kBehindPosition));
    SetAgent(true);
    if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->SetDestination(position);
    StartCoroutine(SearchDestination());
}

void AlliedSoldier::StandWithoutPosition() {
    // A reused copy still has the height and the pose of his last life (carried on the stretcher,
    // lying fallen): he stands on the ground, idle, facing the enemy.
    const engine::Vector3 p = transform().position();
    transform().setPosition(engine::Vector3(p.x, world().navigation().mesh().groundHeight(), p.z));
    transform().setRotation(engine::Identity());
    SetAgent(false);
    SetAnimation(static_cast<int>(AnimationSoldier::Idle));
    state = SoldierState::Idle;
}

engine::Routine AlliedSoldier::SearchDestination() {
    SetAnimation(static_cast<int>(AnimationSoldier::Idle));
    state = SoldierState::Idle;
    const engine::Ref<engine::NavMeshAgent> agent = navMeshAgent;
    // The path is found once the agent has planned it, however far he then walked in that frame:
    // a long frame (a phone that hitches while the level is built) can carry him most of the way,
    // or all of it, in the frame that plans the path.
    co_await engine::WaitWhile([agent] { return agent && (!agent->enabled() || agent->pathPending()); });
    // A soldier who fell while his path was being found stays fallen rather than walk off to fight.
    if (IsDead()) co_return;
    pathFound = true;
    switch (soldierClass) {
        case SoldierClass::Soldier:
        case SoldierClass::MortarGunner:
            SetAnimation(static_cast<int>(AnimationSoldier::Run));
            break;
        case SoldierClass::Grenadier:
            SetAnimation(static_cast<int>(AnimationSoldier::RunGrenade));
            break;
        default:
            engine::Log::Info("SearchDestination: Класс солдата не зарегистрирован");
            break;
    }
    state = SoldierState::MoveToPosition;
    SetTrigger(false);
}

void AlliedSoldier::MoveState() {
    engine::NavMeshAgent* agent = navMeshAgent.get();
    if (pathFound && (!agent || agent->remainingDistance() < kArrivalDistance)) {
        pathFound = false;
        SetAgent(false);
        state = SoldierState::Combat;
        ArmForCombat();
        if (soldierClass == SoldierClass::MortarGunner)
            if (Weapon* w = weapon.get(); w && mortarPoint) w->SetNewParent(mortarPoint.get());
        // Whatever way he walked in, he holds the line facing the enemy.
        transform().setRotation(engine::Identity());
        if (UnitsManager::instance) UnitsManager::instance->AddAlliedLiveSoldier(this);
    }
    if (tokenThx && transform().position().z > GlobalVar::TokenZonePosZ) {
        tokenThx = false;
        if (ObjectPooler::Instance) ObjectPooler::Instance->SpawnToken(transform().position());
    }
}

void AlliedSoldier::ArmForCombat() {
    if (Weapon* w = weapon.get()) SetAnimation(static_cast<int>(w->animationSoldier));
    armed_ = true;
}

void AlliedSoldier::CombatState(SoldierOwn soldierOwn) {
    if (!SearchTarget(soldierOwn)) {
        // The failed search has put him at ease; he no longer plays his firing animation.
        armed_ = false;
        return;
    }
    // Back to his weapon once a later search finds someone, as the enemy does when he leaves his
    // wait: otherwise he would stand at ease with a target and never fire again.
    if (!armed_) ArmForCombat();
    FaceTargetOrDropTheFallen();
}

void AlliedSoldier::Death() {
    SetDead(true);
    SetAnimation(static_cast<int>(AnimationSoldier::Death));
    state = SoldierState::Death;
    // A body lies where it falls: left on, his agent would carry the corpse on to his post, and
    // the medic would run to where he had been.
    pathFound = false;
    SetAgent(false);
    SetTrigger(true);
    MinusAim(true);
    UnitsManager* units = UnitsManager::instance.get();
    if (units && units->helpIndicators && helpIcon) units->helpIndicators->Add(helpIcon.get());
    if (units) units->RemoveAlliedLiveSoldier(this);
}

void AlliedSoldier::Transporting(bool isPlayer) {
    // Only the player's own load limits a pickup: the medic carries the body himself, so a player
    // with full arms is no reason to leave a wounded soldier lying.
    if (isPlayer) {
        const BodyCarrier& player = BodyCarrier::player;
        if (!player.canTakeBody || !player.canTakeBody()) return;
    }
    pathFound = false;
    SetAgent(false);
    Rotator(engine::Identity());
    SetTrigger(false);
    if (Weapon* w = weapon.get()) engine::Destroy(&w->gameObject());
    weapon.reset();
    SetAnimation(static_cast<int>(isPlayer ? AnimationSoldier::LayingIdle : AnimationSoldier::SickDragged));
    if (isPlayer) {
        if (BodyCarrier::player.loadBody) BodyCarrier::player.loadBody(*this);
    }
    // A soldier who never found a free position has none to give back (and must not free the
    // position of whoever holds the index he last had).
    const std::int32_t position = holdsPosition_ ? soldierPosNumber : -1;
    holdsPosition_ = false;
    if (UnitsManager::instance) UnitsManager::instance->AlliedMedicTransporting(position, soldierClass, helpIcon.get());
}

void AlliedSoldier::SetTrigger(bool on) {
    if (engine::SphereCollider* trigger = assistanceTrigger.get()) trigger->setEnabled(on);
}

void AlliedSoldier::SetAgent(bool on) {
    if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->setEnabled(on);
}

}  // namespace outpost
