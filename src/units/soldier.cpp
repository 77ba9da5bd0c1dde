#include "units/soldier.h"

#include <cstring>

#include "combat/weapon.h"
#include "combat/weapon_kinds.h"
#include "core/game_sound.h"
#include "platform/game_object.h"
#include "platform/prefetch.h"
#include "platform/render_model/material.h"
#include "platform/time.h"
#include "platform/world.h"
#include "units/soldier_animation.h"
#include "units/units_manager.h"

namespace outpost {

Soldier::~Soldier() {
    // His node outlives him (an object's node is freed after its components).
    if (record_) SoldierRoster::Shared().Remove(record_, transform());
}

void Soldier::Awake() {
    if (!record_) {
        record_ = SoldierRoster::Shared().Add(*this, transform());
        record_->dead = dead_;
    }
    if (const engine::Transform* turned = rotator.get()) record_->aheadOfFrame = turned->localPlacementLine();
    soldierAnimation = GetComponent<SoldierAnimation>();
    health = maxHealth;
    // The body's own material, which the hit flash tints, is made now rather than at the first hit,
    // so a wave of first hits allocates nothing; white, it looks as the shared one does.
    if (engine::MeshRenderer* body = bodySkinMeshRenderer.get()) body->EnsureMaterial();
}

// Hiding a soldier ends his routines; without this a flash cut short would leave him dark and,
// with flashHit still set, never flash again in his next life.
void Soldier::OnDisable() {
    if (!flashHit) return;
    flashHit = false;
    SetFlashColor({1.0f, 1.0f, 1.0f, 1.0f});
}

void Soldier::Damaged(std::int32_t damage) {
    if (isGod) return;
    health -= damage;
    HitFlashEffect();
    // A body still flashes and loses health when hit, but a soldier dies only once.
    if (health > 0 || dead_) return;
    SetDead(true);
    aimAtMe = 0;
    PlaySound(GameSound::SoldierDown, transform().position());
    // He no longer aims at anyone; his target stays named, so a last shot of his animation may still go.
    if (Soldier* target = targetSoldier.get()) {
        if (target->aimAtMe > 0) target->aimAtMe -= 1;
    }
    Death();
}

void Soldier::SetDead(bool dead) {
    dead_ = dead;
    if (record_) record_->dead = dead;
}

void Soldier::Shot() {
    Soldier* target = targetSoldier.get();
    Weapon* w = weapon.get();
    if (target && w) w->Shot(engine::Ref<Soldier>(target));
}

void Soldier::ChangeSoldierClass(SoldierClass newClass) {
    soldierClass = newClass;
    UnitsManager* units = UnitsManager::instance.get();
    // Only a plain soldier takes a box from the armory (which uses it up).
    const WeaponType armoryWeapon =
        newClass == SoldierClass::Soldier && units ? units->ReturnArmoryWeapon() : WeaponType::Riffle;
    const WeaponType weaponType = WeaponFor(newClass, armoryWeapon);
    const engine::ObjectTemplate* weaponTemplate = units ? units->GetWeapon(weaponType) : nullptr;
    if (!weaponTemplate) return;
    engine::GameObject* copy = world().Instantiate(*weaponTemplate, weaponSlot ? weaponSlot.get() : &transform());
    weapon = copy->GetComponent<Weapon>();
    if (weapon) weapon->Show(true);
}

void Soldier::ChangeSoldierClass() { ChangeSoldierClass(soldierClass); }

SoldierClass Soldier::GetSoldierClass() const { return soldierClass; }

bool Soldier::GetIsFreeDeadOnScene() const {
    if (!gameObject().activeSelf()) return false;
    const SoldierAnimation* animation = soldierAnimation.get();
    if (!animation || animation->GetAnimationState() != AnimationSoldier::Death) return false;
    return dead_;
}

bool Soldier::SearchTarget(SoldierOwn soldierOwn) {
    if (targetSoldier) return true;
    bool found = false;
    Soldier* drawn =
        UnitsManager::instance ? UnitsManager::instance->ReturnLiveEnemySoldier(soldierOwn, found) : nullptr;
    targetSoldier = found ? drawn : nullptr;
    if (!targetSoldier) {
        SetAnimation(static_cast<int>(AnimationSoldier::Idle));
        return false;
    }
    // Fire is spread: a soldier already aimed at by aimAtMeMax opponents is left to them, and this
    // searcher tries again later rather than drawing a second opponent now.
    if (!CheckMaxAim()) {
        PlusAim();
        return true;
    }
    targetSoldier.reset();
    SetAnimation(static_cast<int>(AnimationSoldier::Idle));
    return false;
}

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Soldier::RotateTo(engine::Vector3 enemyPos) {
    // The soldier a few on in the pass turns his rotator too: its node is asked for now, so that
    // its load overlaps this soldier's work instead of stalling his.
    if (record_) engine::PrefetchLines<1>(record_[SoldierRoster::kAhead].aheadOfFrame);
    engine::Transform* turned = rotator.get();
    if (!turned) return;
    const engine::Vector3 direction = enemyPos - OwnPosition();
    if (glm::dot(direction, direction) < 1e-10f) return;
    const float step = rotationSpeed * engine::Time::deltaTime();
    if (!turn_.known || !SameBits(direction, turn_.direction) || !SameBits(step, turn_.step)) {
        if (!turn_.known || !SameBits(direction, turn_.direction))
            turn_.look = engine::LookRotation(direction, engine::kUp);
        turn_.direction = direction;
        turn_.step = step;
        turn_.known = true;
        turn_.turns[0].known = turn_.turns[1].known = false;
    }
    const engine::Quaternion current = turned->localRotation();
    for (const TurnMemory::Turn& t : turn_.turns)
        if (t.known && SameBits(t.from, current)) {
            turned->setLocalRotation(t.to);
            return;
        }
    const engine::Quaternion to = engine::Slerp(current, turn_.look, step);
    turn_.turns[turn_.next] = {current, to, true};
    turn_.next ^= 1;
    turned->setLocalRotation(to);
}

void Soldier::CheckTargetIsDead() {
    const Soldier* target = targetSoldier.get();
    if (!target) return;
    const SoldierRecord* r = TargetRecord(*target);
    if (r ? r->dead : target->dead_) targetSoldier.reset();
}

void Soldier::FaceTargetOrDropTheFallen() {
    const Soldier* target = targetSoldier.get();
    if (!target) return;
    const SoldierRecord* r = TargetRecord(*target);
    RotateTo(PlaceOf(*target, r));
    if (r ? r->dead : target->dead_) targetSoldier.reset();
}

void Soldier::Rotator(engine::Quaternion rotation) {
    if (rotator) rotator->setLocalRotation(rotation);
}

void Soldier::MinusAim(bool isAll) {
    if (isAll) {
        aimAtMe = 0;
    } else if (aimAtMe > 0) {
        aimAtMe -= 1;
    }
}

void Soldier::SetAnimation(int value) {
    if (SoldierAnimation* animation = soldierAnimation.get())
        animation->ChangeAnimation(static_cast<AnimationSoldier>(value));
}

bool Soldier::CheckMaxAim() {
    const Soldier* target = targetSoldier.get();
    return target && target->aimAtMe >= target->aimAtMeMax;
}

void Soldier::PlusAim() {
    if (Soldier* target = targetSoldier.get()) target->aimAtMe += 1;
}

void Soldier::HitFlashEffect() {
    flashTimer = 0.0f;
    // A hit during a running flash only restarts its clock.
    if (!flashHit && gameObject().activeInHierarchy()) HitFlash();
}

void Soldier::SetFlashColor(engine::Color color) {
    // The property's id once, not a hash of its name at every frame of every flash.
    static const int colorId = engine::Material::PropertyToID(stringColor);
    if (engine::MeshRenderer* body = bodySkinMeshRenderer.get()) body->EnsureMaterial().SetColor(colorId, color);
}

void Soldier::HitFlash() {
    flashHit = true;
    flashColor = {0.05f, 0.05f, 0.05f, 1.0f};
    lerpColor = 0.05f;
    SetFlashColor({0.0f, 0.0f, 0.0f, 1.0f});
    // The fade is a frame step on the fields above: no routine frame per hit.
    StartFrameStep([](engine::Behaviour& self) { return static_cast<Soldier&>(self).StepHitFlash(); });
}

bool Soldier::StepHitFlash() {
    if (flashTimer < flashMaxTime) {
        flashTimer += engine::Time::deltaTime();
        const float t = engine::Clamp01(flashTimer / flashMaxTime);
        lerpColor = 0.05f + 0.95f * t;
        flashColor.r = flashColor.g = flashColor.b = lerpColor;
        SetFlashColor({lerpColor, lerpColor, lerpColor, flashColor.a});
        return true;
    }
    SetFlashColor({1.0f, 1.0f, 1.0f, 1.0f});
    flashHit = false;
    return false;
}

}  // namespace outpost
