// The units manager: a level's allied set and positions, the five starting riflemen, the live
// lists and the win bar, the weapons, the supply drops, and the level cycle's hand-over.
#include <string>
#include <vector>

#include "units_test_support.h"

namespace outpost::battle {
namespace {

// Each test boots a level through the fixture, which also steps the first frame, so the starting
// riflemen are already spawned when Boot returns. After that the tests step the world, call the
// manager or harm soldiers directly, and read the outcome from the manager's position and soldier
// lists, the win bar and the log.
class UnitsManagerTest : public UnitsTest {
  protected:
    // Changes only the first level's template. The two position counts matter beyond the layout,
    // because their sum fixes the size of the allied set that a test can spawn from.
    static BattleOptions Level(int soldierPositions, int mortarPositions, int enemies = 2) {
        BattleOptions o;
        o.levels[0].soldierPositions = Line(soldierPositions, 28.0f);
        o.levels[0].mortarPositions = Line(mortarPositions, 22.0f, 2.0f);
        // Enemies stand two units apart from x = -4 at z = 45, so three of them get x = -4, -2 and
        // 0.
        for (int i = 0; i < enemies; ++i)
            o.levels[0].enemies.push_back({engine::Vector3(-4.0f + 2.0f * static_cast<float>(i), 0.0f, 45.0f)});
        return o;
    }
    // Keeps the order of alliedSoldiers, so index i names the i-th starter still shown. The
    // pointers are borrowed from the manager's set and must be fetched again once a level cycle
    // has rebuilt it.
    std::vector<AlliedSoldier*> InPlay() const {
        std::vector<AlliedSoldier*> out;
        for (const auto& s : scene.units->alliedSoldiers)
            if (s && s->IsShow()) out.push_back(s.get());
        return out;
    }
};

TEST_F(UnitsManagerTest, SixSoldierAndTwoMortarPositionsGiveEightAlliesAndFiveRiflemenOnTheFirstFive) {
    BattleScene& s = Boot(Level(6, 2, 3));
    UnitsManager& units = *s.units;
    // One ally per position of either kind, 6 + 2 = 8. Five are shown at the start and three stay
    // hidden as spares.
    EXPECT_EQ(units.alliedSoldierCount, 8);
    ASSERT_EQ(units.alliedSoldiers.size(), 8u);
    std::vector<AlliedSoldier*> playing = InPlay();
    ASSERT_EQ(playing.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(playing[i]->SoldierPosNumber(), i);
        EXPECT_EQ(playing[i]->GetSoldierClass(), SoldierClass::Soldier);
        EXPECT_FALSE(units.soldierPositions[i].isFree);
    }
    EXPECT_TRUE(units.soldierPositions[5].isFree);
    EXPECT_TRUE(units.mortarPositions[0].isFree && units.mortarPositions[1].isFree);
    EXPECT_EQ(units.liveEnemySoldiers.size(), 3u);
    EXPECT_EQ(s.winBar->alliedCount, 0);
    EXPECT_EQ(s.winBar->enemyCount, 3);
    EXPECT_EQ(s.winFill->fillAmount(), 0.0f);
    // Five matches the riflemen in play, not the eight allies made or the three enemies.
    EXPECT_EQ(ActiveInPool("Token"), 5);
    EXPECT_TRUE(s.helpIndicators->isWork);
    // They walk in and join the live list once at their posts; the bar does not move for it.
    ASSERT_TRUE(StepUntil([&] { return units.liveAlliedSoldiers.size() == 5; }, 4.0f));
    for (int i = 0; i < 5; ++i) {
        engine::Vector3 p = playing[i]->transform().position();
        EXPECT_NEAR(p.x, units.soldierPositions[i].position.x, 1e-3f);
        EXPECT_NEAR(p.z, 28.0f, 1e-3f);
    }
    EXPECT_EQ(s.winBar->alliedCount, 0);
}

TEST_F(UnitsManagerTest, WithThreeSoldierPositionsTheFourthAndFifthStartersFindNone) {
    // The capture has to exist before Boot, because the starters look for their places during the
    // first frame and the messages would otherwise be missed.
    engine::LogCapture log;
    BattleScene& s = Boot(Level(3, 4));
    EXPECT_EQ(s.units->alliedSoldiers.size(), 7u);
    // Five starters compete for three soldier positions, so two requests fail. The four free
    // mortar positions do not help them.
    EXPECT_EQ(log.CountOf("НЕТУ СВОБОДНЫХ ТОЧЕК"), 2u);
    for (const engine::LogLine& line : log.lines()) {
        if (line.text == "НЕТУ СВОБОДНЫХ ТОЧЕК") {
            EXPECT_EQ(line.level, engine::LogLevel::Info);
        }
    }
    std::vector<AlliedSoldier*> playing = InPlay();
    ASSERT_EQ(playing.size(), 5u);
    // Those without a place stand idle on the ground where they were made, not in the air.
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(playing[i]->transform().position(), engine::Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(Anim(playing[i]), Anim(AnimationSoldier::Idle));
    }
    for (const SoldierPosition& p : s.units->mortarPositions) EXPECT_TRUE(p.isFree) << "riflemen take no mortar place";
    // Five seconds is longer than the four allowed elsewhere for the walk to the posts, so anyone
    // who was going to join the live list has done so.
    world->StepSeconds(5.0f);
    EXPECT_EQ(s.units->liveAlliedSoldiers.size(), 3u);
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(playing[i]->transform().position(), engine::Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(playing[i]->state, SoldierState::Idle);
    }
    // Two seconds later a place frees (its holder was carried off): neither of the two without a
    // place takes it; they stay where they were put, idle, outside the live list.
    world->StepSeconds(2.0f);
    // Despite its name, this call makes the position free again. It takes the position's index and
    // the class that tells which list the index belongs to.
    s.units->RemoveFreePosition(playing[0]->SoldierPosNumber(), SoldierClass::Soldier);
    // Whatever the frames are like: a phone's hitch, then 30 frames a second.
    world->StepFrames(3, 1.0f / 3.0f);
    // With the three long frames before it, this makes about three seconds of play: 3 x 1/3 s,
    // then 2 s in steps of 1/30 s.
    world->StepSeconds(2.0f, 1.0f / 30.0f);
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(playing[i]->transform().position(), engine::Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(playing[i]->state, SoldierState::Idle);
        EXPECT_EQ(Anim(playing[i]), Anim(AnimationSoldier::Idle));
        for (const auto& live : s.units->liveAlliedSoldiers) EXPECT_NE(live.get(), playing[i]);
    }
    EXPECT_TRUE(s.units->soldierPositions[static_cast<std::size_t>(playing[0]->SoldierPosNumber())].isFree)
        << "the freed place waits for a soldier made later";
    EXPECT_EQ(log.CountOf("НЕТУ СВОБОДНЫХ ТОЧЕК"), 2u) << "nobody asks again";
}

// A copy reused from the pool keeps the height and pose of its last life (carried on the
// stretcher): made with no place free, he still stands on the ground, idle.
TEST_F(UnitsManagerTest, ASoldierMadeWithNoPlaceFreeStandsIdleOnTheGroundWhateverHisLastLife) {
    BattleScene& s = Boot(Level(4, 2));  // six allies: four starters placed, one waiting, one spare
    AlliedSoldier* spare = nullptr;
    // Six allies less five starters leaves exactly one hidden, so the loop can find only one
    // candidate, and SpawnSoldier below has only him to reuse.
    for (const auto& a : s.units->alliedSoldiers)
        if (a && !a->IsShow()) spare = a.get();
    ASSERT_NE(spare, nullptr);
    // Stages the leftovers of an earlier life on the hidden copy: a raised height of 2.4 and,
    // next, the carried pose. Without them the checks below would pass even if spawning reset
    // nothing.
    spare->transform().setPosition(engine::Vector3(3.0f, 2.4f, 20.0f));
    spare->soldierAnimation->ChangeAnimation(AnimationSoldier::SickDragged);
    s.units->SpawnSoldier(engine::Vector3(-6.0f, 0.0f, 16.0f), SoldierClass::Soldier);
    ASSERT_TRUE(spare->IsShow());
    world->StepSeconds(1.0f);
    const engine::Vector3 p = spare->transform().position();
    // The height must be exactly the ground's, while x and z are compared with a small tolerance
    // against the requested spawn point.
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_NEAR(p.x, -6.0f, 1e-4f);
    EXPECT_NEAR(p.z, 16.0f, 1e-4f);
    EXPECT_EQ(Anim(spare), Anim(AnimationSoldier::Idle));
    EXPECT_EQ(spare->state, SoldierState::Idle);
}

TEST_F(UnitsManagerTest, AGrenadierFindsNoPlaceWhenOnlyMortarPositionsAreFree) {
    // The five starters fill all five soldier positions, and 5 + 2 = 7 allies leave two spares,
    // one for each of the next two spawns.
    BattleScene& s = Boot(Level(5, 2));
    engine::LogCapture log;
    s.units->SpawnSoldier(engine::Vector3(5.0f, 0.0f, 10.0f), SoldierClass::Grenadier);
    EXPECT_EQ(log.CountOf("НЕТУ СВОБОДНЫХ ТОЧЕК"), 1u);
    // Finding no place does not cancel the spawn: the grenadier is still shown and uses up a
    // spare.
    EXPECT_EQ(InPlay().size(), 6u);
    // A mortar gunner takes the mortar positions front to back.
    s.units->SpawnSoldier(engine::Vector3(5.0f, 0.0f, 10.0f), SoldierClass::MortarGunner);
    EXPECT_EQ(log.CountOf("НЕТУ СВОБОДНЫХ ТОЧЕК"), 1u);
    EXPECT_FALSE(s.units->mortarPositions[0].isFree);
    EXPECT_TRUE(s.units->mortarPositions[1].isFree);
    // With the whole set in play a further spawn does nothing, silently.
    log.Clear();
    // Mortar position 1 is still free here, so it is the lack of a hidden ally, not of a place,
    // that stops this spawn. It stops before any place is looked for, hence the empty log.
    s.units->SpawnSoldier(engine::Vector3(5.0f, 0.0f, 10.0f), SoldierClass::MortarGunner);
    EXPECT_EQ(InPlay().size(), 7u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(UnitsManagerTest, BuildingSoldiersTakeEveryFreePositionAtRandom) {
    // The starters hold positions 0 to 4, which leaves 5 to 11, seven places, to choose from.
    BattleScene& s = Boot(Level(12, 0));
    std::vector<int> taken(12, 0);
    for (int round = 0; round < 30; ++round) {
        engine::Vector3 p;
        std::int32_t number = -1;
        ASSERT_TRUE(s.units->ReturnFreePosition(p, number, SoldierClass::Soldier, false));
        ASSERT_GE(number, 5);
        taken[static_cast<std::size_t>(number)] += 1;
        EXPECT_EQ(p, s.units->soldierPositions[static_cast<std::size_t>(number)].position);
        // Giving the position back each round keeps the same seven candidates for all thirty
        // draws.
        s.units->RemoveFreePosition(number, SoldierClass::Soldier);
    }
    int distinct = 0;
    for (int n : taken) distinct += n > 0;
    // Always taking the front free position would give a count of 1. Four of seven is a loose
    // bound that thirty random draws pass easily.
    EXPECT_GE(distinct, 4) << "not always the same free position";
}

TEST_F(UnitsManagerTest, GivingBackAPositionOfAnUnknownClassIsOnlyLogged) {
    BattleScene& s = Boot(Level(5, 1));
    engine::LogCapture log;
    // The cast makes a value that matches no class the manager handles, so neither position list
    // may change.
    s.units->RemoveFreePosition(0, static_cast<SoldierClass>(5));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, "RemoveFreePosition(), null soldier class");
    EXPECT_FALSE(s.units->soldierPositions[0].isFree);
    // Index 0 exists in both lists, and the class decides which one is touched. Rifleman 0
    // therefore keeps his post here, and loses it only below, where the grenadier's class names
    // the soldier positions.
    s.units->RemoveFreePosition(0, SoldierClass::MortarGunner);
    EXPECT_FALSE(s.units->soldierPositions[0].isFree) << "a mortar gunner's index names a mortar position";
    EXPECT_TRUE(s.units->mortarPositions[0].isFree);
    s.units->RemoveFreePosition(0, SoldierClass::Grenadier);
    EXPECT_TRUE(s.units->soldierPositions[0].isFree);
}

TEST_F(UnitsManagerTest, TheLastEnemysDeathCompletesTheLevelBeforeTheBarCountsIt) {
    BattleScene& s = Boot(Level(5, 0, 2));
    // Records the bar at the moment of each event, so its size counts the raises and its values
    // show the order. Once Damaged has returned, both the event and the count have happened and
    // the order can no longer be seen.
    std::vector<std::int32_t> enemyCountAtComplete;
    GlobalEventManager::OnLevelComplete.AddListener(static_cast<const engine::Object*>(nullptr),
                                                    [&] { enemyCountAtComplete.push_back(s.winBar->enemyCount); });
    s.Enemy(0)->Damaged(5000);
    EXPECT_TRUE(enemyCountAtComplete.empty());
    EXPECT_EQ(s.winBar->enemyCount, 1);
    s.Enemy(1)->Damaged(5000);
    ASSERT_EQ(enemyCountAtComplete.size(), 1u);
    EXPECT_EQ(enemyCountAtComplete[0], 1) << "raised before MinusEnemy";
    EXPECT_EQ(s.winBar->enemyCount, 0);
    EXPECT_TRUE(s.units->liveEnemySoldiers.empty());
    EXPECT_EQ(GlobalVar::level, 0) << "one template: the index wraps to 0";
    // A further hit on an enemy already dead must not complete the level a second time.
    s.Enemy(1)->Damaged(5000);
    EXPECT_EQ(enemyCountAtComplete.size(), 1u) << "raised once";
}

TEST_F(UnitsManagerTest, AnAllysFallAlwaysLowersTheBarAndHisPickupRaisesIt) {
    engine::LogCapture log;
    BattleScene& s = Boot(Level(3, 2));
    std::vector<AlliedSoldier*> playing = InPlay();
    ASSERT_EQ(playing.size(), 5u);
    ASSERT_TRUE(StepUntil([&] { return s.units->liveAlliedSoldiers.size() == 3; }, 4.0f));
    // The bar's allied count is zero after the start, so it is set to 2 to give the falls
    // something to lower. It then runs 2, 1, 0 for the two falls and 1, 2 for the two pickups.
    s.winBar->SetFillAmount(2, 2);
    // The fifth starter never reached a post, yet his fall counts.
    playing[4]->Damaged(5000);
    EXPECT_EQ(s.winBar->alliedCount, 1);
    // Still three, since the fifth starter was never in the live list; only the fall of a posted
    // soldier shortens it.
    EXPECT_EQ(s.units->liveAlliedSoldiers.size(), 3u);
    playing[0]->Damaged(5000);
    EXPECT_EQ(s.winBar->alliedCount, 0);
    EXPECT_EQ(s.units->liveAlliedSoldiers.size(), 2u);
    // A fallen ally keeps his position until picked up; then it is free at once.
    world->StepSeconds(3.0f);
    EXPECT_FALSE(s.units->soldierPositions[0].isFree);
    playing[0]->Transporting(false);
    EXPECT_TRUE(s.units->soldierPositions[0].isFree);
    EXPECT_EQ(s.winBar->alliedCount, 1);
    // The one who never had a position frees nobody else's when he is carried off.
    playing[4]->Transporting(false);
    // Position 0 is already free by now, so only 1 and 2 can show a place wrongly released.
    EXPECT_FALSE(s.units->soldierPositions[1].isFree);
    EXPECT_FALSE(s.units->soldierPositions[2].isFree);
    EXPECT_EQ(s.winBar->alliedCount, 2);
}

TEST_F(UnitsManagerTest, OnlyBodiesStillLyingAreOfferedToTheMedic) {
    BattleScene& s = Boot(Level(5, 0));
    // A non-null marker that is never dereferenced. Finding null afterwards proves that the call
    // clears its output when nobody has fallen.
    Soldier* body = reinterpret_cast<Soldier*>(1);
    EXPECT_FALSE(s.units->ReturnDeadAlliedSoldier(body));
    EXPECT_EQ(body, nullptr);
    ASSERT_TRUE(StepUntil([&] { return s.units->liveAlliedSoldiers.size() == 5; }, 4.0f));
    std::vector<AlliedSoldier*> playing = InPlay();
    playing[1]->Damaged(5000);
    playing[3]->Damaged(5000);
    playing[3]->Transporting(false);  // already being carried
    // Repeated because a single call could return the right body by chance if the carried one were
    // still among the candidates.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(s.units->ReturnDeadAlliedSoldier(body));
        EXPECT_EQ(body, playing[1]);
    }
}

TEST_F(UnitsManagerTest, WeaponTemplatesAreChosenByTypeAndTheFirstPastTheEnd) {
    BattleScene& s = Boot(Level(1, 0));
    EXPECT_EQ(s.units->GetWeapon(WeaponType::MachineGun)->name, "Weapon3");
    // The type is used as an index. With three templates left, the machine gun's index 3 is past
    // the end and falls back to Weapon0, while the mortar's index 2 still fits.
    s.units->weaponTemplates.resize(3);
    EXPECT_EQ(s.units->GetWeapon(WeaponType::MachineGun)->name, "Weapon0");
    EXPECT_EQ(s.units->GetWeapon(WeaponType::Mortar)->name, "Weapon2");
    EXPECT_EQ(s.units->ReturnArmoryWeapon(), WeaponType::Riffle) << "no armory: the plain rifle";
    s.units->weaponTemplates.clear();
    // With no templates there is no first one to fall back to, so callers have to expect null.
    EXPECT_EQ(s.units->GetWeapon(WeaponType::Riffle), nullptr);
}

TEST_F(UnitsManagerTest, TheFirstSupplyDropFallsBetweenTwentyAndFortyFiveSeconds) {
    BattleScene& s = Boot(Level(1, 0));
    world->StepSeconds(19.9f);
    EXPECT_FALSE(s.drop->spawned);
    // 19.9 s already passed plus 25.2 s ends just after the latest allowed moment, 45 s.
    ASSERT_TRUE(StepUntil([&] { return s.drop->spawned; }, 25.2f));
    EXPECT_EQ(s.drop->dropBoxGO->transform().position(), engine::Vector3(0.0f, 0.0f, 15.0f));
    // Taking it schedules the next one, 20 to 45 seconds later.
    GlobalEventManager::PlayerTakeDrop();
    s.drop->Restart();
    world->StepSeconds(19.9f);
    EXPECT_FALSE(s.drop->spawned);
    EXPECT_TRUE(StepUntil([&] { return s.drop->spawned; }, 25.2f));
}

TEST_F(UnitsManagerTest, ADropFallingDueAfterThePlayersDeathIsNotPutDown) {
    BattleScene& s = Boot(Level(1, 0));
    // The flag is set directly because raising PlayerDead would also start the level cycle, and
    // its rebuild would disturb the wait.
    GlobalVar::BattleStart = false;  // as the player's death leaves it
    // 46 s is past the latest due time of 45 s, so the drop has come due whatever delay was drawn.
    world->StepSeconds(46.0f);
    EXPECT_FALSE(s.drop->spawned);
}

TEST_F(UnitsManagerTest, TheLevelCycleStopsTheArrowsAndRebuildsTheAlliedSet) {
    BattleScene& s = Boot(Level(5, 0));
    // Copies the references, because the manager's own list is refilled by the cycle. A reference
    // whose soldier has been destroyed tests false, which is how the old set is checked below.
    std::vector<engine::Ref<AlliedSoldier>> before = s.units->alliedSoldiers;
    s.Ally(0)->Damaged(5000);
    // One fallen ally puts one icon in the list, so the emptiness after the player's death is a
    // real change.
    ASSERT_EQ(s.helpIndicators->helpIcon.size(), 1u);
    GlobalEventManager::PlayerDead();
    EXPECT_FALSE(s.helpIndicators->isWork);
    EXPECT_TRUE(s.helpIndicators->helpIcon.empty());
    world->StepSeconds(3.1f);
    EXPECT_TRUE(s.helpIndicators->isWork);
    ASSERT_EQ(s.units->alliedSoldiers.size(), 5u);
    for (const auto& old : before) EXPECT_FALSE(old) << "the old set is gone";
    EXPECT_EQ(InPlay().size(), 5u);
    // Two is the number of enemies Level adds by default, so the new level has its full count
    // again.
    EXPECT_EQ(s.units->liveEnemySoldiers.size(), 2u);
    EXPECT_EQ(s.winBar->alliedCount, 0);
}

}  // namespace
}  // namespace outpost::battle
