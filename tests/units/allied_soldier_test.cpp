// The allied soldier: brought into play, the walk to his post, the thank-you token, immortality,
// fighting from his post, his fall and his pickup.
#include <algorithm>
#include <cmath>
#include <vector>

#include "units_test_support.h"

namespace outpost::battle {
namespace {

class AlliedSoldierTest : public UnitsTest {
  protected:
    static BattleOptions Field(std::vector<engine::Vector3> soldierPositions, int enemies = 1,
                               std::vector<engine::Vector3> mortarPositions = {}) {
        BattleOptions o;
        o.levels[0].soldierPositions = std::move(soldierPositions);
        o.levels[0].mortarPositions = std::move(mortarPositions);
        for (int i = 0; i < enemies; ++i)
            o.levels[0].enemies.push_back({engine::Vector3(-3.0f + 3.0f * static_cast<float>(i), 0.0f, 45.0f)});
        return o;
    }
    CountingWeapon* WeaponOf(const Soldier* s) { return dynamic_cast<CountingWeapon*>(s->weapon.get()); }
    bool InLiveList(const AlliedSoldier* a) const {
        for (const auto& s : scene.units->liveAlliedSoldiers)
            if (s.get() == a) return true;
        return false;
    }
    // The player's contact with a fallen soldier's pickup volume, as the physics step delivers it.
    void Touch(AlliedSoldier* a) {
        a->assistanceTrigger->GetComponent<AssistanceTrigger>()->OnTriggerStay(
            *scene.player->GetComponent<engine::Collider>());
    }
};

TEST_F(AlliedSoldierTest, AStartingSoldierWalksInFromBehindHisPostMortalAndOwingNothing) {
    BattleScene& s = Boot(Field({{2.0f, 0.0f, 30.0f}}));
    AlliedSoldier* a = s.Ally(0);
    ASSERT_TRUE(a->IsShow());
    // Put 1.5 behind his post; the first frame's walk has already taken him one step (3.5 / 60) on.
    EXPECT_NEAR(a->transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(a->transform().position().z, 28.5f + 3.5f / 60.0f, 1e-3f);
    EXPECT_FALSE(a->isGod);
    EXPECT_FALSE(a->tokenThx);
    EXPECT_EQ(ActiveInPool(ObjectPooler::SpawnEffect), 0);
    EXPECT_EQ(a->health, 100);
    EXPECT_EQ(a->state, SoldierState::Idle);
    world->StepFrames(2);
    EXPECT_EQ(a->state, SoldierState::MoveToPosition);
    EXPECT_EQ(Anim(a), Anim(AnimationSoldier::Run));
    ASSERT_TRUE(StepUntil([&] { return a->state == SoldierState::Combat; }, 2.0f));
    EXPECT_NEAR(glm::length(a->transform().position() - engine::Vector3(2.0f, 0.0f, 30.0f)), 0.0f, 1e-3f);
    EXPECT_EQ(a->transform().rotation(), engine::Identity()) << "he faces +z";
    EXPECT_FALSE(a->navMeshAgent->enabled());
    EXPECT_TRUE(InLiveList(a));
    EXPECT_EQ(ActiveInPool("Token"), 5) << "only the starting pile";
}

// However long the frame that builds the level, and whatever frames follow, every starting soldier
// reaches his post and fights: the wait for his path ends on the planned path, not on how much of
// it is still ahead (a long first frame walks him most of the way, or all of it).
TEST_F(AlliedSoldierTest, StartingSoldiersReachTheirPostsWhateverTheFrameLengths) {
    struct Case {
        const char* what;
        float first, then;  // [seconds] the level's first frame, the frames after it
    };
    const Case cases[] = {
        {"the lab's 1/60 s", 1.0f / 60.0f, 1.0f / 60.0f},
        {"a 120 Hz screen", 1.0f / 120.0f, 1.0f / 120.0f},
        {"a window that took 0.3 s to open", 0.3f, 1.0f / 60.0f},
        {"the longest frame the game takes, at 30 Hz", 1.0f / 3.0f, 1.0f / 30.0f},
        {"only long frames", 1.0f / 3.0f, 1.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<engine::World>();
        ResetGameStatics();
        // Each starter is put 1.5 behind his post.
        scene = BuildBattle(*world, Field({{2.0f, 0.0f, 30.0f}, {-2.0f, 0.0f, 30.0f}, {5.0f, 0.0f, 28.0f}}));
        world->StepFrames(1, c.first);
        std::vector<AlliedSoldier*> starters;
        for (int i = 0; i < 3; ++i) starters.push_back(scene.Ally(i));
        bool allFight = false;
        for (float t = 0.0f; t < 6.0f && !allFight; t += c.then) {
            world->StepFrames(1, c.then);
            allFight = std::all_of(starters.begin(), starters.end(),
                                   [](const AlliedSoldier* a) { return a->state == SoldierState::Combat; });
        }
        EXPECT_TRUE(allFight);
        for (AlliedSoldier* a : starters) EXPECT_TRUE(InLiveList(a));
    }
}

TEST_F(AlliedSoldierTest, ABarracksSoldierIsImmortalForAWhileAndDropsOneTokenPastTheTokenLine) {
    BattleScene& s = Boot(Field({{-6.0f, 0.0f, 28.0f},
                                 {-3.0f, 0.0f, 28.0f},
                                 {0.0f, 0.0f, 28.0f},
                                 {3.0f, 0.0f, 28.0f},
                                 {6.0f, 0.0f, 28.0f},
                                 {9.0f, 0.0f, 29.0f}}));
    s.units->SpawnSoldier(engine::Vector3(10.0f, 0.0f, 5.0f), SoldierClass::Soldier);
    AlliedSoldier* a = s.Ally(5);
    ASSERT_TRUE(a->IsShow());
    // Put in at height 1; his agent, switched on to walk, stands him on the ground at once.
    EXPECT_EQ(a->transform().position().x, 10.0f);
    EXPECT_EQ(a->transform().position().z, 5.0f);
    EXPECT_EQ(ActiveInPool(ObjectPooler::SpawnEffect), 1);
    EXPECT_TRUE(a->isGod);
    EXPECT_GE(a->immortalityTickRate, 15.0f);
    EXPECT_LE(a->immortalityTickRate, 44.0f);
    EXPECT_EQ(a->immortalityTickRate, static_cast<float>(static_cast<int>(a->immortalityTickRate)));
    EXPECT_TRUE(a->tokenThx);
    EXPECT_EQ(a->SoldierPosNumber(), 5);
    const int pile = ActiveInPool("Token");
    // The token falls at his first decision after his z exceeds 24 (agents move after updates).
    ASSERT_TRUE(StepUntil([&] { return a->transform().position().z > GlobalVar::TokenZonePosZ; }, 15.0f));
    EXPECT_EQ(ActiveInPool("Token"), pile);
    world->StepFrames(1);
    EXPECT_EQ(ActiveInPool("Token"), pile + 1);
    EXPECT_FALSE(a->tokenThx);
    ASSERT_TRUE(StepUntil([&] { return a->state == SoldierState::Combat; }, 10.0f));
    EXPECT_EQ(ActiveInPool("Token"), pile + 1);
    // Hits change nothing while he is immortal, not even a flash.
    a->Damaged(500);
    a->Damaged(500);
    EXPECT_EQ(a->health, 100);
    EXPECT_FALSE(a->flashHit);
    // Then it wears off.
    world->StepSeconds(45.0f);
    EXPECT_FALSE(a->isGod);
    a->Damaged(40);
    EXPECT_EQ(a->health, 60);
}

TEST_F(AlliedSoldierTest, AMortarGunnerCarriesHisMortarAndSetsItDownOnArrival) {
    BattleScene& s = Boot(Field(Line(5, 28.0f), 1, {{0.0f, 0.0f, 22.0f}}));
    s.units->SpawnSoldier(engine::Vector3(4.0f, 0.0f, 12.0f), SoldierClass::MortarGunner);
    AlliedSoldier* gunner = s.Ally(5);
    ASSERT_TRUE(gunner->weapon);
    EXPECT_EQ(gunner->weapon->transform().parent(), gunner->weaponSlot.get());
    world->StepFrames(3);
    EXPECT_EQ(Anim(gunner), Anim(AnimationSoldier::Run));
    EXPECT_EQ(gunner->weapon->transform().parent(), gunner->weaponSlot.get());
    ASSERT_TRUE(StepUntil([&] { return gunner->state == SoldierState::Combat; }, 10.0f));
    EXPECT_EQ(gunner->weapon->transform().parent(), gunner->mortarPoint.get());
    EXPECT_EQ(Anim(gunner), Anim(AnimationSoldier::Mortar));
}

TEST_F(AlliedSoldierTest, AGrenadierRunsWithHisGrenade) {
    BattleScene& s = Boot(Field(Line(6, 28.0f)));
    s.units->SpawnSoldier(engine::Vector3(4.0f, 0.0f, 12.0f), SoldierClass::Grenadier);
    world->StepFrames(3);
    EXPECT_EQ(Anim(s.Ally(5)), Anim(AnimationSoldier::RunGrenade));
}

TEST_F(AlliedSoldierTest, AtHisPostHeTurnsOnTargetsAndFightsAgainAfterAFailedSearch) {
    BattleScene& s = Boot(Field({{0.0f, 0.0f, 30.0f}}, 1));
    AlliedSoldier* a = s.Ally(0);
    ASSERT_TRUE(StepUntil([&] { return a->state == SoldierState::Combat; }, 3.0f));
    world->StepFrames(1);
    EnemySoldier* enemy = s.Enemy(0);
    EXPECT_EQ(a->targetSoldier.get(), enemy);
    EXPECT_EQ(Anim(a), Anim(AnimationSoldier::Shot));
    world->StepSeconds(2.0f);
    EXPECT_GT(WeaponOf(a)->shots, 2);
    EXPECT_NE(a->rotator->localRotation(), engine::Identity()) << "turned toward the enemy at (-3, 0, 45)";
    // The enemy falls: the next search finds nobody and he stands at ease, still in combat.
    enemy->Damaged(5000);
    world->StepFrames(2);
    EXPECT_EQ(a->state, SoldierState::Combat);
    EXPECT_EQ(Anim(a), Anim(AnimationSoldier::Idle));
    const int shots = WeaponOf(a)->shots;
    world->StepSeconds(1.0f);
    EXPECT_EQ(WeaponOf(a)->shots, shots);
    // A new enemy in the live list: he draws him and goes back to his weapon.
    world->BeginBuild();
    engine::GameObject* o = world->CreateGameObject("Newcomer");
    o->transform().setPosition(engine::Vector3(2.0f, 0.0f, 44.0f));
    auto* newcomer = o->AddComponent<EnemySoldier>();
    BuildFigure(*o, scene.controller, newcomer);
    world->EndBuild();
    s.units->liveEnemySoldiers.emplace_back(newcomer);
    world->StepFrames(1);
    EXPECT_EQ(a->targetSoldier.get(), newcomer);
    EXPECT_EQ(Anim(a), Anim(AnimationSoldier::Shot));
    world->StepSeconds(1.0f);
    EXPECT_GT(WeaponOf(a)->shots, shots);
}

// Once he faces his target he spends nothing on turning, but he still follows the target when it
// moves, and turns back when something else turned him.
TEST_F(AlliedSoldierTest, HeKeepsFacingHisTargetWhenItMovesOrHeIsTurnedAway) {
    BattleScene& s = Boot(Field({{0.0f, 0.0f, 30.0f}}, 1));
    AlliedSoldier* a = s.Ally(0);
    ASSERT_TRUE(StepUntil([&] { return a->state == SoldierState::Combat; }, 3.0f));
    EnemySoldier* enemy = s.Enemy(0);
    auto degreesOff = [&] {
        const engine::Vector3 to = enemy->transform().position() - a->transform().position();
        const engine::Vector3 f = a->rotator->forward();
        const float cosine = glm::dot(glm::normalize(engine::Vector3(f.x, 0.0f, f.z)),
                                      glm::normalize(engine::Vector3(to.x, 0.0f, to.z)));
        return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
    };
    world->StepSeconds(3.0f);
    EXPECT_LT(degreesOff(), 1.0f) << "facing the enemy";
    enemy->transform().setPosition(engine::Vector3(6.0f, 0.0f, 40.0f));
    world->StepSeconds(3.0f);
    EXPECT_LT(degreesOff(), 1.0f) << "facing the enemy at his new place";
    a->rotator->setLocalRotation(engine::Identity());
    world->StepSeconds(3.0f);
    EXPECT_LT(degreesOff(), 1.0f) << "turned back after being turned away";
}

TEST_F(AlliedSoldierTest, AFallenSoldierLiesWithHisArrowUntilThePlayerPicksHimUp) {
    BattleScene& s = Boot(Field({{0.0f, 0.0f, 28.0f}}, 1));
    AlliedSoldier* a = s.Ally(0);
    ASSERT_TRUE(StepUntil([&] { return a->state == SoldierState::Combat; }, 3.0f));
    world->StepFrames(1);
    a->Damaged(100);
    EXPECT_TRUE(a->IsDead());
    EXPECT_EQ(a->state, SoldierState::Death);
    EXPECT_EQ(Anim(a), Anim(AnimationSoldier::Death));
    EXPECT_TRUE(a->assistanceTrigger->enabled());
    EXPECT_FALSE(InLiveList(a));
    ASSERT_EQ(s.helpIndicators->helpIcon.size(), 1u);
    EXPECT_EQ(s.helpIndicators->helpIcon[0].get(), a->helpIcon.get());
    EXPECT_TRUE(a->GetIsFreeDeadOnScene());
    // The player walks up: the contact picks him up.
    s.player->transform().setPosition(engine::Vector3(0.5f, 0.0f, 28.5f));
    Touch(a);
    EXPECT_EQ(s.player->bodies, 1);
    EXPECT_EQ(Anim(a), Anim(AnimationSoldier::LayingIdle));
    EXPECT_FALSE(a->assistanceTrigger->enabled());
    EXPECT_TRUE(s.units->soldierPositions[0].isFree);
    EXPECT_TRUE(s.helpIndicators->helpIcon.empty());
    EXPECT_EQ(s.winBar->alliedCount, 1) << "his fall left it at 0 (not below), his pickup raised it";
    world->StepFrames(1);
    EXPECT_FALSE(a->weapon) << "his weapon stays on the field no more";
}

TEST_F(AlliedSoldierTest, ASoldierFallingOnHisWayLiesWhereHeFellAndIsStillCarriedOffAndHealed) {
    BattleScene& s = Boot(Field(Line(6, 28.0f), 1));
    s.units->SpawnSoldier(engine::Vector3(0.0f, 0.0f, 8.0f), SoldierClass::Soldier);
    AlliedSoldier* a = s.Ally(5);
    ASSERT_TRUE(StepUntil([&] { return a->state == SoldierState::MoveToPosition; }, 1.0f));
    world->StepSeconds(1.0f);  // on his way, far from his post
    a->isGod = false;
    a->Damaged(100);
    const engine::Vector3 fell = a->transform().position();
    ASSERT_LT(fell.z, 20.0f);
    world->StepSeconds(3.0f);
    EXPECT_LT(glm::length(a->transform().position() - fell), 1e-4f) << "a body does not glide on to his post";
    EXPECT_FALSE(a->navMeshAgent->enabled());
    EXPECT_EQ(a->state, SoldierState::Death);
    EXPECT_FALSE(InLiveList(a));
    Soldier* offered = nullptr;
    ASSERT_TRUE(s.units->ReturnDeadAlliedSoldier(offered));
    EXPECT_EQ(offered, a) << "offered to the medic where he lies";
    // The player picks him up there; delivered and healed, the copy walks to a post again.
    s.player->transform().setPosition(fell + engine::Vector3(0.5f, 0.0f, 0.5f));
    Touch(a);
    ASSERT_EQ(s.player->bodies, 1);
    EXPECT_TRUE(s.units->soldierPositions[static_cast<std::size_t>(a->SoldierPosNumber())].isFree);
    world->StepSeconds(0.5f);  // onto the player's back
    // Unloaded at the hospital: the body flies off the player and is put away.
    engine::GameObject* hospital = world->CreateGameObject("Hospital");
    EXPECT_EQ(s.player->UnloadBody(&hospital->transform()), SoldierClass::Soldier);
    world->StepSeconds(0.5f);
    ASSERT_FALSE(a->IsShow());
    s.units->SpawnSoldier(engine::Vector3(2.0f, 0.0f, 10.0f), SoldierClass::Soldier);
    ASSERT_TRUE(a->IsShow());
    EXPECT_TRUE(a->navMeshAgent->enabled());
    ASSERT_TRUE(StepUntil([&] { return a->state == SoldierState::Combat; }, 10.0f));
    EXPECT_NEAR(a->transform().position().z, 28.0f, 0.01f);
    EXPECT_TRUE(InLiveList(a));
}

TEST_F(AlliedSoldierTest, NoPickupAcrossAWallOrIntoFullArms) {
    BattleScene& s = Boot(Field({{0.0f, 0.0f, 28.0f}}, 1));
    AlliedSoldier* a = s.Ally(0);
    ASSERT_TRUE(StepUntil([&] { return a->state == SoldierState::Combat; }, 3.0f));
    a->Damaged(100);
    // Sandbags on layer 9 between him and the player.
    engine::GameObject* wall = world->CreateGameObject("Sandbags");
    wall->setLayer(kObstacleLayer);
    wall->transform().setPosition(engine::Vector3(0.0f, 0.5f, 27.2f));
    wall->AddComponent<engine::BoxCollider>()->size = engine::Vector3(3.0f, 1.0f, 0.3f);
    s.player->transform().setPosition(engine::Vector3(0.0f, 0.0f, 26.5f));
    world->StepFrames(1);
    Touch(a);
    EXPECT_EQ(s.player->bodies, 0);
    EXPECT_TRUE(a->GetIsFreeDeadOnScene());
    // From the open side, but with his arms full: refused; once he has room, taken.
    s.player->transform().setPosition(engine::Vector3(0.0f, 0.0f, 29.0f));
    s.player->bodies = s.player->maxBodies;
    Touch(a);
    EXPECT_TRUE(a->GetIsFreeDeadOnScene());
    EXPECT_FALSE(s.units->soldierPositions[0].isFree);
    s.player->bodies = 0;
    Touch(a);
    EXPECT_EQ(s.player->bodies, 1);
    EXPECT_FALSE(a->GetIsFreeDeadOnScene());
}

TEST_F(AlliedSoldierTest, TheMedicsPickupDoesNotDependOnThePlayersLoad) {
    BattleScene& s = Boot(Field({{0.0f, 0.0f, 28.0f}}, 1));
    AlliedSoldier* a = s.Ally(0);
    ASSERT_TRUE(StepUntil([&] { return a->state == SoldierState::Combat; }, 3.0f));
    a->Damaged(100);
    s.player->bodies = s.player->maxBodies;
    a->Transporting(false);
    EXPECT_EQ(Anim(a), Anim(AnimationSoldier::SickDragged));
    EXPECT_TRUE(s.units->soldierPositions[0].isFree);
    EXPECT_FALSE(a->assistanceTrigger->enabled());
    EXPECT_TRUE(s.helpIndicators->helpIcon.empty());
    EXPECT_EQ(s.player->bodies, s.player->maxBodies) << "not handed to the player";
}

TEST_F(AlliedSoldierTest, AHiddenCopyComesBackWholeForItsNextLife) {
    BattleScene& s = Boot(Field({{0.0f, 0.0f, 28.0f}}, 1));
    AlliedSoldier* a = s.Ally(0);
    ASSERT_TRUE(StepUntil([&] { return a->state == SoldierState::Combat; }, 3.0f));
    a->Damaged(100);
    a->Transporting(false);
    a->gameObject().SetActive(false);  // delivered
    world->StepFrames(1);
    s.units->SpawnSoldier(engine::Vector3(0.0f, 0.0f, 10.0f), SoldierClass::Grenadier);
    ASSERT_TRUE(a->IsShow());
    EXPECT_FALSE(a->IsDead());
    EXPECT_EQ(a->health, 100);
    ASSERT_TRUE(a->weapon);
    EXPECT_EQ(a->weapon->gameObject().name(), "Weapon1");
    ASSERT_TRUE(StepUntil([&] { return a->state == SoldierState::Combat; }, 10.0f));
    EXPECT_EQ(Anim(a), Anim(AnimationSoldier::ThrowGrenade));
}

}  // namespace
}  // namespace outpost::battle
