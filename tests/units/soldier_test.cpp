// The soldier base: health and a single death, the spread of fire over opponents, turning, the
// class's weapon, the hit flash and the shot events.
#include <cstring>
#include <functional>
#include <vector>

#include "buildings/armory.h"
#include "units_test_support.h"

namespace outpost::battle {
namespace {

// A soldier kind that only records its deaths and lets the test drive the shared operations.
class ProbeSoldier : public Soldier {
  public:
    int deaths = 0;
    // Damaged calls this once at the fall. The aim counts still drop when a probe falls, so that
    // work does not depend on what a kind of soldier does in its own Death.
    void Death() override { ++deaths; }
    using Soldier::CheckTargetIsDead;
    using Soldier::MinusAim;
    using Soldier::RotateTo;
    using Soldier::SearchTarget;
    using Soldier::TargetPosition;
};

// No battle is booted here: a test builds the figures it needs one by one, and nobody is in a live
// list unless the test puts him there.
class SoldierTest : public UnitsTest {
  protected:
    // The manager gets its counting templates before any figure exists, so the weapons handed out
    // later record their shots and WeaponOf can cast to them.
    SoldierTest() {
        controller = SoldierController();
        units = world->CreateGameObject("UnitsManager")->AddComponent<UnitsManager>();
        units->weaponTemplates = CountingWeaponTemplates();
    }

    // Builds a probe unless another kind is named. The component is added before BuildFigure,
    // which needs it, and all of it happens between BeginBuild and EndBuild, so the caller gets a
    // finished soldier.
    template <class T = ProbeSoldier>
    T* Figure(const char* name, engine::Vector3 at = engine::Vector3(0.0f)) {
        world->BeginBuild();
        engine::GameObject* o = world->CreateGameObject(name);
        o->transform().setPosition(at);
        T* s = o->AddComponent<T>();
        BuildFigure(*o, controller, s);
        world->EndBuild();
        return s;
    }
    // An enemy in the live list, as the allies draw their targets.
    EnemySoldier* LiveEnemy(const char* name, engine::Vector3 at = engine::Vector3(0.0f, 0.0f, 40.0f)) {
        EnemySoldier* e = Figure<EnemySoldier>(name, at);
        // Being listed is what lets him be drawn; a figure made by Figure alone is invisible to
        // SearchTarget.
        units->liveEnemySoldiers.emplace_back(e);
        return e;
    }
    // Gives null when he has no weapon or one of another type, so a test that is not sure of the
    // weapon checks the result before using it.
    CountingWeapon* WeaponOf(const Soldier* s) { return dynamic_cast<CountingWeapon*>(s->weapon.get()); }

    // One controller serves all the figures of a test.
    engine::ControllerPtr controller;
    UnitsManager* units = nullptr;
};

TEST_F(SoldierTest, AHitAsLargeAsHisHealthKillsAndOneLessLeavesHimStanding) {
    struct Case {
        std::int32_t damage;
        bool dead;
        std::int32_t health;
    };
    // Health is not held at zero: 150 damage on 100 leaves -50. Each case takes a new figure,
    // because a soldier falls only once.
    for (Case c : {Case{100, true, 0}, Case{99, false, 1}, Case{150, true, -50}}) {
        ProbeSoldier* s = Figure("S");
        s->health = 100;
        s->Damaged(c.damage);
        EXPECT_EQ(s->IsDead(), c.dead) << c.damage;
        EXPECT_EQ(s->deaths, c.dead ? 1 : 0) << c.damage;
        EXPECT_EQ(s->health, c.health) << c.damage;
    }
}

TEST_F(SoldierTest, AFallenSoldierFlashesAndBleedsButDiesOnlyOnce) {
    ProbeSoldier* s = Figure("S");
    EnemySoldier* target = LiveEnemy("E");
    // The argument names the searcher's own side, so Allied draws from the live enemies.
    ASSERT_TRUE(s->SearchTarget(SoldierOwn::Allied));
    s->health = 100;
    s->Damaged(100);
    ASSERT_EQ(s->deaths, 1);
    // His hold had raised the count to 1, and his fall gave it back.
    EXPECT_EQ(target->aimAtMe, 0);
    // Set by hand to a value above zero, so that a second lowering would show as 1 instead of
    // stopping unseen at the floor of 0.
    target->aimAtMe = 2;    // others aim at him meanwhile
    // Twelve frames are 0.2 s, twice the length of a flash, so the flash seen below can only come
    // from the next hit.
    world->StepFrames(12);  // the first flash is over
    ASSERT_FALSE(s->flashHit);
    s->Damaged(30);
    EXPECT_EQ(s->health, -30);
    EXPECT_TRUE(s->flashHit);
    EXPECT_EQ(s->deaths, 1);
    EXPECT_EQ(target->aimAtMe, 2) << "a second hit changes no count";
    EXPECT_EQ(s->targetSoldier.get(), target) << "the dead keep naming their target";
}

TEST_F(SoldierTest, AnImmortalSoldierIgnoresHitsEntirely) {
    ProbeSoldier* s = Figure("S");
    // The flag is looked at before anything else happens: two hits of five times his health leave
    // no loss, no flash and no death.
    s->isGod = true;
    s->Damaged(5000);
    s->Damaged(5000);
    EXPECT_EQ(s->health, 1000);
    EXPECT_FALSE(s->flashHit);
    EXPECT_EQ(s->deaths, 0);
}

TEST_F(SoldierTest, AtMostThreeSearchersHoldOneTarget) {
    EnemySoldier* target = LiveEnemy("E");
    std::vector<ProbeSoldier*> searchers;
    for (int i = 0; i < 4; ++i) searchers.push_back(Figure("S"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(searchers[i]->SearchTarget(SoldierOwn::Allied)) << i;
    EXPECT_EQ(target->aimAtMe, 3);
    ProbeSoldier* fourth = searchers[3];
    // The only listed target already has three holders, so the search fails, leaves the handle
    // empty, puts him at ease and does not touch the count.
    EXPECT_FALSE(fourth->SearchTarget(SoldierOwn::Allied));
    EXPECT_FALSE(fourth->targetSoldier);
    EXPECT_EQ(Anim(fourth), Anim(AnimationSoldier::Idle));
    EXPECT_EQ(target->aimAtMe, 3);
    // A held target is kept without being examined again.
    EXPECT_TRUE(searchers[0]->SearchTarget(SoldierOwn::Allied));
    EXPECT_EQ(target->aimAtMe, 3);
}

TEST_F(SoldierTest, ASearcherWhoDrawsAFullyAimedAtSoldierGivesUpThoughAnotherIsFree) {
    EnemySoldier* full = LiveEnemy("Full");
    // The limit is set by hand, which spares building three searchers to hold him.
    full->aimAtMe = 3;
    EnemySoldier* free = LiveEnemy("Free", engine::Vector3(3.0f, 0.0f, 40.0f));
    int held = 0, refused = 0;
    // A search makes one draw and does not try again when it hits the full soldier. With two
    // listed, forty searches make it all but certain that both outcomes appear.
    for (int i = 0; i < 40; ++i) {
        ProbeSoldier* s = Figure("S");
        if (s->SearchTarget(SoldierOwn::Allied)) {
            EXPECT_EQ(s->targetSoldier.get(), free);
            ++held;
        } else {
            EXPECT_FALSE(s->targetSoldier);
            ++refused;
        }
        // Otherwise three successful searches would fill him too, and every later one would be
        // refused.
        free->aimAtMe = 0;  // keep the free one free
    }
    EXPECT_GT(held, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(full->aimAtMe, 3);
}

TEST_F(SoldierTest, WithNobodyToDrawTheSearchFailsAtEase) {
    ProbeSoldier* s = Figure("S");
    // He starts in the firing animation, so the idle one below must come from the failed search
    // and not from how he was built.
    s->soldierAnimation->ChangeAnimation(AnimationSoldier::Shot);
    EXPECT_FALSE(s->SearchTarget(SoldierOwn::Allied));
    EXPECT_FALSE(s->SearchTarget(SoldierOwn::Enemy));
    EXPECT_EQ(Anim(s), Anim(AnimationSoldier::Idle));
}

TEST_F(SoldierTest, DeathsLowerTheAimCounts) {
    EnemySoldier* target = LiveEnemy("E");
    ProbeSoldier* a = Figure("A");
    ProbeSoldier* b = Figure("B");
    ASSERT_TRUE(a->SearchTarget(SoldierOwn::Allied));
    ASSERT_TRUE(b->SearchTarget(SoldierOwn::Allied));
    ASSERT_EQ(target->aimAtMe, 2);
    // The fall takes back only his own hold: 2 becomes 1, and the other searcher still counts.
    a->Damaged(5000);
    EXPECT_EQ(target->aimAtMe, 1) << "the fallen searcher no longer aims";
    // The target's own death clears his count, whatever it was; dropping him changes nothing.
    target->Damaged(5000);
    EXPECT_EQ(target->aimAtMe, 0);
    // The count was already cleared by the target's death, so letting go must not push it to -1.
    b->CheckTargetIsDead();
    EXPECT_FALSE(b->targetSoldier);
    EXPECT_EQ(target->aimAtMe, 0);
    // MinusAim lowers by one, not below 0, or clears.
    target->aimAtMe = 2;
    ProbeSoldier* probe = Figure("P");
    probe->aimAtMe = 1;
    // From 1 the two calls give 0 and again 0.
    probe->MinusAim(false);
    probe->MinusAim(false);
    EXPECT_EQ(probe->aimAtMe, 0);
    probe->aimAtMe = 3;
    // With true the whole count goes at once, 3 to 0, as when the one aimed at falls.
    probe->MinusAim(true);
    EXPECT_EQ(probe->aimAtMe, 0);
}

TEST_F(SoldierTest, TurningTowardTheTargetIsGradualAndTowardHimselfChangesNothing) {
    ProbeSoldier* s = Figure("S", engine::Vector3(0.0f, 0.0f, 30.0f));
    const engine::Quaternion start = s->rotator->localRotation();
    // The direction to his own place is the zero vector, which has no heading, so the rotation
    // must stay exactly as it was.
    s->RotateTo(s->transform().position());
    EXPECT_EQ(s->rotator->localRotation(), start);
    world->StepFrames(1);  // a frame's delta time to turn by
    s->RotateTo(engine::Vector3(10.0f, 0.0f, 30.0f));
    const engine::Quaternion after = s->rotator->localRotation();
    // From (0, 0, 30) to (10, 0, 30) the way is (10, 0, 0), which is (1, 0, 0) at unit length.
    const engine::Quaternion goal = engine::LookRotation(engine::Vector3(1.0f, 0.0f, 0.0f));
    // The angle of one rotation times the inverse of the other is the turn left between them: it
    // must shrink after one step, and the step itself must be above zero.
    EXPECT_LT(glm::angle(after * glm::inverse(goal)), glm::angle(start * glm::inverse(goal)));
    EXPECT_GT(glm::angle(after * glm::inverse(start)), 0.0f);
    // RotateTo turns by one frame's share per call, so it is called again after each frame; two
    // seconds are enough to close the gap.
    for (int i = 0; i < 120; ++i) {
        world->StepFrames(1);
        s->RotateTo(engine::Vector3(10.0f, 0.0f, 30.0f));
    }
    EXPECT_LT(glm::angle(s->rotator->localRotation() * glm::inverse(goal)), 1e-3f);
}

// A soldier reads where his target stands from the target's record in the roster: whatever moved
// the target, the place read is his node's world position to the bit, and his fall is seen.
TEST_F(SoldierTest, TheTargetsPlaceAndFallAreReadAsHisNodeAndHisFlagHoldThem) {
    ProbeSoldier* shooter = Figure("Shooter", engine::Vector3(0.0f, 0.0f, 30.0f));
    ProbeSoldier* target = Figure("Target", engine::Vector3(2.0f, 0.0f, 44.0f));
    engine::GameObject* carrier = world->CreateGameObject("Carrier");
    // Set directly and not by a search, so no aim count is raised and no live list is needed.
    shooter->targetSoldier = target;
    struct Move {
        const char* what;
        std::function<void()> apply;
    };
    // The moves build on each other, each starting where the last one left the target. Their order
    // matters: the carrier moves him only once he has been attached to it.
    const Move moves[] = {
        {"nothing", [] {}},
        {"placed",
         [&] {
             target->transform().setPosition({5.0f, 0.0f, 40.0f});
         }},
        {"turned and then moved locally",
         [&] {
             target->transform().setRotation(engine::Euler({0.0f, 30.0f, 0.0f}));
             target->transform().setLocalPosition({-3.0f, 1.0f, 41.0f});
         }},
        {"picked up by a carrier", [&] { target->transform().SetParent(&carrier->transform(), true); }},
        {"carried off",
         [&] {
             carrier->transform().setPosition({9.0f, 0.0f, 20.0f});
         }},
        {"a frame later", [&] { world->StepFrames(1); }},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.apply();
        const engine::Vector3 read = shooter->TargetPosition(*target);
        const engine::Vector3 node = target->transform().position();
        // Bytes are compared because == would take 0.0 and -0.0 for equal.
        EXPECT_EQ(std::memcmp(&read, &node, sizeof node), 0);
        // Read twice, the second time from a fresh record.
        const engine::Vector3 again = shooter->TargetPosition(*target);
        EXPECT_EQ(std::memcmp(&again, &node, sizeof node), 0);
    }
    // The same check must keep a target who stands and drop one who has fallen, so it is run on
    // both sides of the hit.
    shooter->CheckTargetIsDead();
    EXPECT_TRUE(shooter->targetSoldier) << "standing";
    target->Damaged(5000);
    shooter->CheckTargetIsDead();
    EXPECT_FALSE(shooter->targetSoldier) << "fallen";
}

// A fallen soldier's record goes back to the roster and the next soldier made takes it: one who
// aimed at the first and is handed another reads that one's place and fall, not the first's.
TEST_F(SoldierTest, ARecordTakenOverByANewSoldierIsReadAsHis) {
    ProbeSoldier* shooter = Figure("Shooter", engine::Vector3(0.0f, 0.0f, 30.0f));
    ProbeSoldier* first = Figure("First", engine::Vector3(2.0f, 0.0f, 44.0f));
    shooter->targetSoldier = first;
    (void)shooter->TargetPosition(*first);  // his record is the one the shooter knows
    // Marks him fallen without a hit, so a flag left behind in his record would be seen if the
    // next owner inherited it.
    first->SetDead(true);
    engine::Destroy(&first->gameObject());
    // The destruction is carried out by the frame, and only then does the shooter's handle read
    // empty.
    world->StepFrames(1);
    ASSERT_FALSE(shooter->targetSoldier);
    ProbeSoldier* second = Figure("Second", engine::Vector3(-6.0f, 0.0f, 50.0f));
    ProbeSoldier* third = Figure("Third", engine::Vector3(7.0f, 0.0f, 48.0f));
    // Going from one to the other and back makes a place remembered from the previous target show
    // up as a wrong position.
    for (ProbeSoldier* t : {third, second, third}) {
        shooter->targetSoldier = t;
        EXPECT_EQ(shooter->TargetPosition(*t), t->transform().position()) << t->gameObject().name();
    }
    shooter->targetSoldier = second;
    (void)shooter->TargetPosition(*second);
    shooter->CheckTargetIsDead();
    EXPECT_TRUE(shooter->targetSoldier) << "the new soldier stands, whatever the record's last owner did";
    // The flag must also work in the other direction: once the new owner falls, the shooter has to
    // see it through the record taken over.
    second->SetDead(true);
    shooter->CheckTargetIsDead();
    EXPECT_FALSE(shooter->targetSoldier);
}

TEST_F(SoldierTest, TheClassDecidesTheWeapon) {
    struct Case {
        SoldierClass cls;
        const char* weapon;
    };
    // The last case is a number cast to the enum: he gets Weapon0 like a plain soldier, yet
    // GetSoldierClass still returns the 7 he was given.
    for (Case c : {Case{SoldierClass::Soldier, "Weapon0"}, Case{SoldierClass::Grenadier, "Weapon1"},
                   Case{SoldierClass::MortarGunner, "Weapon2"}, Case{static_cast<SoldierClass>(7), "Weapon0"}}) {
        ProbeSoldier* s = Figure("S");
        s->ChangeSoldierClass(c.cls);
        ASSERT_TRUE(s->weapon) << c.weapon;
        EXPECT_EQ(s->weapon->gameObject().name(), c.weapon);
        EXPECT_EQ(s->weapon->transform().parent(), s->weaponSlot.get());
        EXPECT_TRUE(s->weapon->gameObject().activeSelf());
        EXPECT_EQ(s->GetSoldierClass(), c.cls);
    }
}

TEST_F(SoldierTest, ARiflemanIsArmedFromTheArmory) {
    auto* armory = world->CreateGameObject("Armory")->AddComponent<Armory>();
    armory->weaponType = {WeaponType::MachineGun, WeaponType::Riffle};  // no box: the machine gun
    // The armory must supply the manager before the class is set, because the weapon is chosen in
    // that call.
    armory->SupplyUnits(*units);
    ProbeSoldier* s = Figure("S");
    s->soldierClass = SoldierClass::Soldier;
    // Without an argument the class comes from the field set just above. The same class gave
    // Weapon0 in the test before, so the armory alone makes the difference.
    s->ChangeSoldierClass();
    ASSERT_TRUE(s->weapon);
    EXPECT_EQ(s->weapon->gameObject().name(), "Weapon3");
}

TEST_F(SoldierTest, TwoHitsCloseTogetherGiveOneFlashEndingAfterTheSecond) {
    ProbeSoldier* s = Figure("S");
    // The flash writes to this same material, so the reference taken before the hits shows each
    // step of the fade.
    engine::Material& material = s->bodySkinMeshRenderer->EnsureMaterial();
    world->StepFrames(1);  // hits come inside a frame
    s->Damaged(1);
    // No frame has run since the hit: Damaged sets the first colour itself.
    const engine::Color first = material.GetColor(Soldier::stringColor);
    EXPECT_GT(first.r, 0.05f);  // already the first grey of the fade
    EXPECT_LT(first.r, 1.0f);
    // A flash lasts about 0.1 s, six frames, so the second hit comes in the middle of the first
    // one.
    world->StepFrames(3);  // 0.05 s
    const double second = world->time();
    s->Damaged(1);
    EXPECT_TRUE(s->flashHit);
    world->StepFrames(1);
    // After a restart one frame of the fade has passed here; had the first fade run on, it would
    // be four.
    EXPECT_LT(material.GetColor(Soldier::stringColor).r, 0.6f) << "the fade starts over";
    ASSERT_TRUE(StepUntil([&] { return !s->flashHit; }, 1.0f));
    EXPECT_EQ(material.GetColor(Soldier::stringColor), (engine::Color{1, 1, 1, 1}));
    // The margin is one and a half frames, 0.025 s. An end timed from the first hit would come
    // about 0.05 s after the second and fail.
    EXPECT_NEAR(world->time() - second, 0.1, 1.5 / 60.0);
}

TEST_F(SoldierTest, TheShotEventsFireAtTheHeldTargetAndHideAfterwards) {
    ProbeSoldier* s = Figure("S");
    s->ChangeSoldierClass(SoldierClass::Grenadier);
    CountingWeapon* w = WeaponOf(s);
    ASSERT_NE(w, nullptr);
    auto* events = s->GetComponent<ShootEvent>();
    // Without a target nothing is fired, but the grenade still leaves the hand.
    events->ShotWithHideWeapon();
    // The shot needs a target but the hiding does not, so the two are checked apart.
    EXPECT_EQ(w->shots, 0);
    EXPECT_FALSE(w->gameObject().activeSelf());
    events->ShowWeapon();
    EXPECT_TRUE(w->gameObject().activeSelf());
    EnemySoldier* target = LiveEnemy("E");
    ASSERT_TRUE(s->SearchTarget(SoldierOwn::Allied));
    events->ShotWithHideWeapon();
    EXPECT_EQ(w->shots, 1);
    // The weapon notes whether it was visible when fired; hiding it first would make this false.
    EXPECT_TRUE(w->shownAtLastShot) << "fired first, hidden second";
    EXPECT_EQ(w->lastTarget.get(), target);
    EXPECT_FALSE(w->gameObject().activeSelf());
    // A dead target is still shot at: the shot goes, the soldier decides nothing about it.
    target->Damaged(5000);
    // Nobody has called CheckTargetIsDead since the fall, so the handle still holds the target and
    // the event fires at him.
    events->Shot();
    EXPECT_EQ(w->shots, 2);
}

TEST_F(SoldierTest, TheFiringAnimationsEventsFireTheWeapon) {
    ProbeSoldier* s = Figure("S");
    s->ChangeSoldierClass(SoldierClass::Soldier);
    LiveEnemy("E");
    // The target must be held before the animation starts: without one the clip's events fire
    // nothing, and a failed search would put him back in the idle animation.
    ASSERT_TRUE(s->SearchTarget(SoldierOwn::Allied));
    s->soldierAnimation->ChangeAnimation(AnimationSoldier::Shot);
    // Two seconds at two bursts each give the four shots expected.
    world->StepSeconds(2.0f);
    EXPECT_EQ(WeaponOf(s)->shots, 4) << "two bursts a second from the clip's events";
}

TEST_F(SoldierTest, OnlyAnActiveFallenBodyInItsDeathAnimationLiesFreeOnTheField) {
    ProbeSoldier* s = Figure("S");
    EXPECT_FALSE(s->GetIsFreeDeadOnScene());
    // SetDead changes the flag without starting an animation, so the test can vary being dead, the
    // animation and being active one at a time.
    s->SetDead(true);
    s->soldierAnimation->ChangeAnimation(AnimationSoldier::Death);
    EXPECT_TRUE(s->GetIsFreeDeadOnScene());
    s->soldierAnimation->ChangeAnimation(AnimationSoldier::LayingIdle);
    EXPECT_FALSE(s->GetIsFreeDeadOnScene());
    // The death animation is restored first, so that only switching the object off can explain the
    // last result.
    s->soldierAnimation->ChangeAnimation(AnimationSoldier::Death);
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->GetIsFreeDeadOnScene());
}

}  // namespace
}  // namespace outpost::battle
