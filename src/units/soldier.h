#pragma once
// The base of every fighting figure (allied, enemy, the medic): health and death, target choice
// with at most aimAtMeMax opponents per soldier, turning toward the target, the class's weapon, the hit flash.
#include <array>
#include <cstdint>
#include <string>

#include "core/damageable.h"
#include "core/game_types.h"
#include "core/global_var.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/routine.h"
#include "platform/transform.h"
#include "units/soldier_roster.h"

namespace outpost {

class SoldierAnimation;
class Weapon;

// Aligned to a cache line: what a fighting soldier's every frame reads (his state, target, rotator,
// last turns and roster records, below) lies in the lines right after the behaviour's own fields.
class alignas(64) Soldier : public Damageable {
  public:
    static inline const std::string stringColor = "_Color";  // material colour the hit flash writes

    SoldierState state = SoldierState::Idle;
    float rotationSpeed = 5.0f;  // [interpolation fraction / second] turning of RotateTo
    bool isGod = false;          // hits are ignored entirely

  private:
    bool dead_ = false;  // IsDead

  public:
    engine::Ref<Soldier> targetSoldier;      // the opponent aimed at
    engine::Ref<engine::Transform> rotator;  // content: turned toward the target

  private:
    // The last turns, so that a soldier already facing a target who stands still does no work: a
    // turn depends only on the rotation it starts from, the direction and the step, and once he
    // faces the target the rotation stays put or swings between two values a rounding apart.
    struct TurnMemory {
        struct Turn {
            engine::Quaternion from{1.0f, 0.0f, 0.0f, 0.0f};
            engine::Quaternion to{1.0f, 0.0f, 0.0f, 0.0f};
            bool known = false;
        };
        engine::Vector3 direction{0.0f};
        engine::Quaternion look{1.0f, 0.0f, 0.0f, 0.0f};
        float step = 0.0f;
        bool known = false;     // direction, step and look hold together
        std::uint8_t next = 0;  // the entry the next new turn replaces
        Turn turns[2];          // made with this direction and step
    };
    TurnMemory turn_;
    const SoldierRecord* targetRecord_ = nullptr;  // the held target's roster record, as last found
    SoldierRecord* record_ = nullptr;              // his own roster record, from Awake

  public:
    std::int32_t maxHealth = 1000;  // content: health given at creation
    std::int32_t health = 1000;     // current health
    SoldierClass soldierClass = SoldierClass::Soldier;
    engine::Ref<SoldierAnimation> soldierAnimation;          // found at creation on the same object
    engine::Ref<engine::MeshRenderer> bodySkinMeshRenderer;  // content: flashes on a hit
    engine::Ref<Weapon> weapon;                              // created by ChangeSoldierClass
    engine::Ref<engine::Transform> weaponSlot;               // content: parent of the weapon
    std::int32_t aimAtMe = 0;                                // opponents counting this soldier as their target
    std::int32_t aimAtMeMax = 3;                             // opponents that may aim at him at once
    std::int32_t liveListSlot = -1;                          // his place in the units manager's live list (live_list.h)
    engine::Color flashColor{0.0f, 0.0f, 0.0f, 0.0f};        // current flash colour
    float lerpColor = 0.0f;                                  // current grey level of the flash
    bool flashHit = false;                                   // a flash runs
    float flashMaxTime = 0.1f;                               // [seconds] length of the flash
    float flashTimer = 0.0f;                                 // [seconds] since the latest hit

    ~Soldier() override;        // gives his roster record back
    void Awake() override;      // soldierAnimation; health = maxHealth; his roster record
    void OnDisable() override;  // a flash cut short by hiding him leaves him at his own colour

    // Fallen: set by the soldier kinds, and kept in his roster record for those who aim at him.
    bool IsDead() const { return dead_; }
    void SetDead(bool dead);

    // A hit (a projectile's direct hit or its blast).
    void Damaged(std::int32_t damage);
    void TakeDamage(std::int32_t damage) override { Damaged(damage); }
    // Fires the weapon at the held target; called by the firing animation's events.
    void Shot();
    virtual void Death() = 0;
    // Gives the soldier a class and creates its weapon under weaponSlot.
    virtual void ChangeSoldierClass(SoldierClass soldierClass);
    // Applies the soldier's own soldierClass through the virtual operation.
    void ChangeSoldierClass();
    SoldierClass GetSoldierClass() const;
    // Active, animator at Death and IsDead: a body still lying where it fell.
    bool GetIsFreeDeadOnScene() const;

  protected:
    // Where the target stands and where he himself stands: their nodes' world positions, read
    // from the roster records while those are fresh.
    engine::Vector3 TargetPosition(const Soldier& target) { return PlaceOf(target, TargetRecord(target)); }
    engine::Vector3 OwnPosition() const { return PlaceOf(*this, record_); }
    // True when a target is held or a fresh one was drawn and accepted; false (idle animation)
    // when no opponent lives or the one drawn is already aimed at by aimAtMeMax soldiers.
    bool SearchTarget(SoldierOwn soldierOwn);
    void RotateTo(engine::Vector3 enemyPos);
    void CheckTargetIsDead();
    // A fighting frame's end: turns toward the held target, then drops him if he has fallen
    // (RotateTo at his place, then CheckTargetIsDead, with one look at his record).
    void FaceTargetOrDropTheFallen();
    void Rotator(engine::Quaternion rotation);
    void MinusAim(bool isAll);
    // The animation through the soldier's animation driver (nothing without one).
    void SetAnimation(int value);

  private:
    // The target's record: the one found last time while it is still his (a record freed and
    // taken by another soldier names its new owner), else his own.
    const SoldierRecord* TargetRecord(const Soldier& target) {
        if (!targetRecord_ || targetRecord_->owner != &target) targetRecord_ = target.record_;
        return targetRecord_;
    }
    static engine::Vector3 PlaceOf(const Soldier& soldier, const SoldierRecord* record) {
        return record && record->place.fresh ? record->place.position : soldier.transform().position();
    }
    bool CheckMaxAim();
    void PlusAim();
    void HitFlashEffect();
    void SetFlashColor(engine::Color color);
    void HitFlash();
    bool StepHitFlash();  // one frame of the flash's fade; false when it is over
};

}  // namespace outpost
