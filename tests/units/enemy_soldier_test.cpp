// The enemy soldier: idle waits between searches, fighting while he holds a target, his weapon.
#include <vector>

#include "units_test_support.h"

namespace outpost::battle {
namespace {

// Each test boots a full scene from a layout made by the helpers below and then reaches its
// enemies by their index in that layout.
class EnemySoldierTest : public UnitsTest {
  protected:
    // The enemies come in by value and are moved into the first level, so a braced or temporary
    // list may be passed.
    static BattleOptions Field(int allies, std::vector<EnemyLayout> enemies) {
        BattleOptions o;
        o.levels[0].soldierPositions = Line(allies, 28.0f);
        o.levels[0].enemies = std::move(enemies);
        return o;
    }
    // They stand two apart from x -3: four of them take x -3, -1, 1 and 3.
    static std::vector<EnemyLayout> Row(int n, SoldierClass cls = SoldierClass::Soldier) {
        std::vector<EnemyLayout> out;
        for (int i = 0; i < n; ++i)
            out.push_back({engine::Vector3(-3.0f + 2.0f * static_cast<float>(i), 0.0f, 45.0f), cls});
        return out;
    }
};

TEST_F(EnemySoldierTest, EachEnemyGetsTheWeaponOfHisClassAndItMayHurtThePlayer) {
    BattleScene& s = Boot(Field(1, {{engine::Vector3(0, 0, 45), SoldierClass::Soldier, WeaponType::MachineGun},
                                    {engine::Vector3(2, 0, 45), SoldierClass::Grenadier, WeaponType::MachineGun},
                                    {engine::Vector3(4, 0, 45), SoldierClass::MortarGunner, WeaponType::Riffle},
                                    {engine::Vector3(6, 0, 45), SoldierClass::Soldier, WeaponType::Riffle}}));
    // The class outranks the listed weapon: the grenadier listed with a machine gun still gets
    // Weapon1, and the mortar gunner with a rifle Weapon2. The listed weapon only decides for
    // plain soldiers.
    const char* expected[] = {"Weapon3", "Weapon1", "Weapon2", "Weapon0"};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(s.Enemy(i)->weapon) << i;
        EXPECT_EQ(s.Enemy(i)->weapon->gameObject().name(), expected[i]);
        EXPECT_TRUE(s.Enemy(i)->weapon->isDamagedPlayer);
        EXPECT_EQ(s.Enemy(i)->state, SoldierState::Idle);
        // The first wait may already have lost one frame, so the lower bound is 0.5 less 1/60,
        // about 0.483.
        EXPECT_GE(s.Enemy(i)->timer, 0.5f - 1.0f / 60.0f);
        EXPECT_LE(s.Enemy(i)->timer, 2.0f);
    }
}

TEST_F(EnemySoldierTest, BeforeTheAlliesReachTheirPostsEnemiesWaitIdle) {
    BattleScene& s = Boot(Field(1, Row(1)));
    EnemySoldier* e = s.Enemy(0);
    world->StepSeconds(0.2f);
    EXPECT_EQ(e->state, SoldierState::Idle);
    // The empty list leaves the enemy nobody to draw, and the ally switched off next cannot walk
    // to his post and join it.
    s.units->liveAlliedSoldiers.clear();
    s.Ally(0)->gameObject().SetActive(false);  // nobody will arrive
    // Five seconds outlast two full waits of at most 2 s, so the search must fail and the timer be
    // drawn again more than once.
    world->StepSeconds(5.0f);
    EXPECT_EQ(e->state, SoldierState::Idle);
    EXPECT_EQ(Anim(e), Anim(AnimationSoldier::Idle));
    EXPECT_GE(e->timer, 0.0f);
    EXPECT_LE(e->timer, 2.0f);
}

TEST_F(EnemySoldierTest, FourEnemiesAndOneAllyAtMostThreeHoldHim) {
    BattleScene& s = Boot(Field(1, Row(4)));
    AlliedSoldier* ally = s.Ally(0);
    ASSERT_TRUE(StepUntil([&] { return ally->state == SoldierState::Combat; }, 3.0f));
    int maxHolding = 0;
    // Ten seconds at 60 frames each, several times the longest wait, so all four enemies get
    // repeated chances to draw the ally.
    for (int frame = 0; frame < 600; ++frame) {
        world->StepFrames(1);
        int holding = 0;
        for (std::size_t i = 0; i < 4; ++i) holding += s.Enemy(i)->targetSoldier.get() == ally;
        maxHolding = std::max(maxHolding, holding);
        ASSERT_LE(holding, 3);
        // The count kept by the ally must match the real holders on each frame, so one raised or
        // lowered too often shows at once.
        ASSERT_EQ(ally->aimAtMe, holding);
    }
    // Without this the test would also pass if nobody ever aimed.
    EXPECT_EQ(maxHolding, 3);
    int idle = 0;
    for (std::size_t i = 0; i < 4; ++i) idle += s.Enemy(i)->state == SoldierState::Idle;
    EXPECT_EQ(idle, 1);
}

TEST_F(EnemySoldierTest, WhenHisTargetFallsHeDrawsAnotherOrGoesIdle) {
    BattleScene& s = Boot(Field(2, Row(1)));
    EnemySoldier* e = s.Enemy(0);
    // Both allies must be listed before the first one falls, or there would be no second one to
    // draw.
    ASSERT_TRUE(StepUntil([&] { return s.units->liveAlliedSoldiers.size() == 2; }, 3.0f));
    // The longest wait is 2 s; the rest is a small margin.
    ASSERT_TRUE(StepUntil([&] { return e->state == SoldierState::Combat; }, 2.1f));
    EXPECT_EQ(Anim(e), Anim(AnimationSoldier::Shot));
    Soldier* first = e->targetSoldier.get();
    ASSERT_NE(first, nullptr);
    first->isGod = false;
    first->Damaged(5000);
    // Letting go and drawing again take a frame each, so the empty handle can be seen between
    // them.
    world->StepFrames(1);  // dropped
    EXPECT_FALSE(e->targetSoldier);
    world->StepFrames(1);  // the next draw
    EXPECT_EQ(e->state, SoldierState::Combat);
    ASSERT_TRUE(e->targetSoldier);
    EXPECT_NE(e->targetSoldier.get(), first);
    // The last one falls: the next search fails and he waits 0.5 to 2 seconds.
    e->targetSoldier->Damaged(5000);
    // Again one frame to let go and one for the search that fails and starts the wait.
    world->StepFrames(2);
    EXPECT_EQ(e->state, SoldierState::Idle);
    EXPECT_EQ(Anim(e), Anim(AnimationSoldier::Idle));
    EXPECT_GE(e->timer, 0.5f - 1.0f / 60.0f);
    EXPECT_LE(e->timer, 2.0f);
}

TEST_F(EnemySoldierTest, AnEnemyMortarGunnerSetsHisMortarDownWhenHeFirstFights) {
    BattleScene& s = Boot(Field(1, Row(1, SoldierClass::MortarGunner)));
    EnemySoldier* e = s.Enemy(0);
    EXPECT_EQ(e->weapon->transform().parent(), e->weaponSlot.get());
    ASSERT_TRUE(StepUntil([&] { return e->state == SoldierState::Combat; }, 6.0f));
    EXPECT_EQ(e->weapon->transform().parent(), e->mortarPoint.get());
    EXPECT_EQ(Anim(e), Anim(AnimationSoldier::Mortar));
}

TEST_F(EnemySoldierTest, ADeadEnemyLiesAndIsCountedNoMore) {
    BattleScene& s = Boot(Field(1, Row(2)));
    EventCounter complete(GlobalEventManager::OnLevelComplete);
    EnemySoldier* e = s.Enemy(0);
    // He starts with 1000 health: 999 leaves him 1, and the next point kills.
    e->Damaged(999);
    EXPECT_FALSE(e->IsDead());
    e->Damaged(1);
    EXPECT_TRUE(e->IsDead());
    EXPECT_EQ(e->state, SoldierState::Death);
    EXPECT_EQ(Anim(e), Anim(AnimationSoldier::Death));
    // No frame has run since the hit, so he leaves the live list within the call itself.
    EXPECT_EQ(s.units->liveEnemySoldiers.size(), 1u);
    world->StepSeconds(3.0f);
    EXPECT_EQ(e->state, SoldierState::Death);
    EXPECT_EQ(complete.count, 0);
    s.Enemy(1)->Damaged(2000);
    // The event also comes inside the call that kills the last enemy, without waiting for a frame.
    EXPECT_EQ(complete.count, 1);
}

}  // namespace
}  // namespace outpost::battle
