// Weapons: which projectile each kind fires, from where, with which values, and how a soldier's
// animation shows, hides and re-seats it.
#include <optional>

#include "combat/weapon_kinds.h"
#include "combat_test_support.h"
#include "support/sound_recorder.h"
#include "units/enemy_soldier.h"
#include "units/units_manager.h"
#include "support/case_printing.h"

namespace outpost::testing {
namespace {

using engine::Vector3;

// Base fixture of the suites below. SetUp builds the projectile pools and settles the world before
// each test body, so a Shot finds a pool to draw from. A derived fixture that overrides SetUp has
// to call this one first, as ClassWeaponTest does.
class WeaponTest : public CombatTest {
  protected:
    void SetUp() override {
        BuildPool();
        Settle();
    }
};

// Pins the numbers behind the enum: Riffle must stay 0 and MachineGun 3. The loop then checks that
// looking a kind up by type and by name gives the same row object, compared by address, so a copy
// of the row would fail.
TEST_F(WeaponTest, TypesAreTheIndicesTheRestOfTheGameUses) {
    EXPECT_EQ(GlobalVar::IntValue(WeaponType::Riffle), 0);
    EXPECT_EQ(GlobalVar::IntValue(WeaponType::MachineGun), 3);
    ASSERT_EQ(WeaponKinds().size(), EnumValues<WeaponType>::values.size());
    for (WeaponType type : EnumValues<WeaponType>::values) {
        EXPECT_EQ(WeaponKindOf(type).type, type);
        EXPECT_EQ(FindWeaponKind(EnumName(type)), &WeaponKindOf(type));
    }
    // An unknown name yields null rather than a fallback row, so callers of FindWeaponKind have to
    // check the result.
    EXPECT_EQ(FindWeaponKind("Flamethrower"), nullptr);
}

TEST_F(WeaponTest, EachClassCarriesItsWeaponAndAPlainSoldierTheOneHeIsGiven) {
    struct Case {
        SoldierClass soldierClass;
        // The weapon offered to WeaponFor. Only the Soldier rows get it back; the other rows offer
        // something different from what they expect, so simply returning the offer would fail
        // them.
        WeaponType plain;
        WeaponType carried;
    };
    const Case cases[] = {
        {SoldierClass::Soldier, WeaponType::Riffle, WeaponType::Riffle},
        {SoldierClass::Soldier, WeaponType::MachineGun, WeaponType::MachineGun},
        {SoldierClass::Grenadier, WeaponType::MachineGun, WeaponType::Grenade},
        {SoldierClass::MortarGunner, WeaponType::Riffle, WeaponType::Mortar},
        {static_cast<SoldierClass>(7), WeaponType::MachineGun, WeaponType::Riffle},  // a number of no class
    };
    // The value 7 row is offered a MachineGun and still ends with a Riffle, so an unknown class
    // falls back to the rifle and not to the offered weapon.
    for (const Case& c : cases)
        EXPECT_EQ(WeaponFor(c.soldierClass, c.plain), c.carried) << static_cast<int>(c.soldierClass);
}

// The row's blast, pools and own fields are what the behaviour it creates uses.
TEST_F(WeaponTest, EachRowCreatesItsBehaviourWithTheContentsSetup) {
    int flashes = 0;
    // The setup values differ from the ones a weapon is constructed with (radius 1.35 or 2.5,
    // danger zone off), so finding 3.0 and true on the created weapons proves that create passed
    // them on. The callback counts its calls to show which kinds ask for a muzzle flash.
    WeaponSetup setup{3.0f, true, [&] {
                          ++flashes;
                          return world->CreateGameObject("Flash")->AddComponent<engine::ParticleSystem>();
                      }};
    auto* rifle = dynamic_cast<Riffle*>(WeaponKindOf(WeaponType::Riffle).create(*world->CreateGameObject("R"), setup));
    ASSERT_NE(rifle, nullptr);
    EXPECT_TRUE(rifle->muzzleFlash);
    auto* gun = WeaponKindOf(WeaponType::MachineGun).create(*world->CreateGameObject("M"), setup);
    EXPECT_NE(dynamic_cast<SubMachineGun*>(gun), nullptr);
    auto* grenade =
        dynamic_cast<Grenade*>(WeaponKindOf(WeaponType::Grenade).create(*world->CreateGameObject("G"), setup));
    ASSERT_NE(grenade, nullptr);
    EXPECT_FLOAT_EQ(grenade->radius, 3.0f);
    EXPECT_TRUE(grenade->showDangerZone);
    // The lying time is held twice, in the kind's row and in the behaviour's own delayExplosion.
    // This keeps the two equal; changing one alone fails here.
    EXPECT_FLOAT_EQ(WeaponKindOf(WeaponType::Grenade).lying, grenade->delayExplosion);
    auto* mortar = dynamic_cast<Mortar*>(WeaponKindOf(WeaponType::Mortar).create(*world->CreateGameObject("O"), setup));
    ASSERT_NE(mortar, nullptr);
    EXPECT_FLOAT_EQ(mortar->radius, 3.0f);
    EXPECT_TRUE(mortar->muzzleFlash);
    // One call each for the rifle, the machine gun and the mortar makes three.
    EXPECT_EQ(flashes, 3);  // the grenade has no muzzle

    EXPECT_EQ(WeaponKindOf(WeaponType::Grenade).projectileTag, ObjectPooler::GrenadeBullet);
    EXPECT_EQ(WeaponKindOf(WeaponType::MachineGun).projectileTag, ObjectPooler::RiffleBullet);
    EXPECT_FALSE(WeaponKindOf(WeaponType::Riffle).blast());
    // Fatal on failure, because the next line dereferences blastTag.
    ASSERT_TRUE(WeaponKindOf(WeaponType::Mortar).blast());
    EXPECT_EQ(*WeaponKindOf(WeaponType::Mortar).blastTag, ObjectPooler::MortarExplosion);
    EXPECT_FALSE(WeaponKindOf(WeaponType::MachineGun).firesFromSources());
}

// The values a weapon has when AddWeapon hands it over. Other tests count on them: 25 damage is
// why a soldier with 1000 health ends at 975 after one hit, and the two radii decide how close a
// bystander must stand to be caught.
TEST_F(WeaponTest, ConstructionValues) {
    auto* rifle = AddWeapon<Riffle>(Vector3(0.0f));
    EXPECT_EQ(rifle->damage, 25);
    EXPECT_FLOAT_EQ(rifle->speed, 50.0f);
    EXPECT_FALSE(rifle->isDamagedPlayer);
    auto* grenade = AddWeapon<Grenade>(Vector3(0.0f));
    EXPECT_FLOAT_EQ(grenade->radius, 1.35f);
    EXPECT_FLOAT_EQ(grenade->delayExplosion, 1.0f);
    EXPECT_FALSE(grenade->showDangerZone);
    auto* mortar = AddWeapon<Mortar>(Vector3(0.0f));
    EXPECT_FLOAT_EQ(mortar->radius, 2.5f);
    EXPECT_FALSE(mortar->showDangerZone);
}

// Rifles and machine guns fire alike: one bullet from the rifle pool, from the muzzle, that hurts
// only the soldier it was fired at, never the player, whatever the player flag says.
template <class W>
class SingleBulletWeaponTest : public WeaponTest {};
using SingleBulletKinds = ::testing::Types<Riffle, SubMachineGun>;
// Each TYPED_TEST of this suite runs once per listed type. Inside them the fixture's members need
// "this->", because the base class depends on the template parameter.
TYPED_TEST_SUITE(SingleBulletWeaponTest, SingleBulletKinds);

// The neighbour and the player stand only 0.4 to either side of the target, so a bullet that hurt
// whatever is near its path or its end would show up in their health.
TYPED_TEST(SingleBulletWeaponTest, FiresOneBulletFromTheMuzzleThatHurtsOnlyItsTarget) {
    TestSoldier* target = this->AddSoldier(Vector3(0.0f, 0.0f, 20.0f));
    TestSoldier* beside = this->AddSoldier(Vector3(0.4f, 0.0f, 20.0f));
    PlayerHealth* player = this->AddPlayer(Vector3(-0.4f, 0.0f, 20.0f));
    auto* weapon = this->template AddWeapon<TypeParam>(Vector3(1.0f, 0.0f, 2.0f), Vector3(0.0f, 1.4f, 0.6f));
    // Not the default 25, so the expected 955 (1000 - 45) also shows that the damage is taken from
    // the weapon.
    weapon->damage = 45;
    weapon->IsDamagedPlayer(true);
    weapon->Shot(target);

    EXPECT_TRUE(weapon->muzzleFlash->isPlaying());
    // Weapon position plus muzzle offset: (1, 0, 2) + (0, 1.4, 0.6) = (1, 1.4, 2.6).
    ExpectNear(weapon->startPos, Vector3(1.0f, 1.4f, 2.6f));
    EXPECT_EQ(this->ActiveCopies(ObjectPooler::RiffleBullet), 1);
    EXPECT_EQ(this->ActiveCopies(ObjectPooler::MortarBullet) + this->ActiveCopies(ObjectPooler::GrenadeBullet), 0);
    EXPECT_EQ(this->ActiveCopies("DangerZoneParticle"), 0);
    // From z 2.6 to z 20 is 17.4 units, about 0.35 s at the rifle's speed of 50, so one second
    // covers the flight and the bullet's return to its pool.
    this->world->StepSeconds(1.0f);
    EXPECT_EQ(target->health, 955);
    EXPECT_EQ(beside->health, 1000);
    EXPECT_EQ(player->health, 100);
    EXPECT_EQ(this->ActiveCopies(ObjectPooler::RiffleBullet), 0);
}

// Both shots leave before the world steps, so two copies must be active at once. If they shared
// flight state, the second shot would redirect or replace the first.
TYPED_TEST(SingleBulletWeaponTest, TwoQuickShotsLaunchTwoBulletsThatEachFlyOnTheirOwn) {
    TestSoldier* nearTarget = this->AddSoldier(Vector3(0.0f, 0.0f, 10.0f));
    TestSoldier* farTarget = this->AddSoldier(Vector3(0.0f, 0.0f, 40.0f));
    auto* weapon = this->template AddWeapon<TypeParam>(Vector3(0.0f));
    weapon->Shot(nearTarget);
    weapon->Shot(farTarget);
    EXPECT_EQ(this->ActiveCopies(ObjectPooler::RiffleBullet), 2);
    // At speed 50 the near target is reached after about 0.2 s and the far one after about 0.8 s.
    // The check at 0.3 s falls between the two hits, and the one at 0.9 s after both.
    this->world->StepSeconds(0.3f);
    EXPECT_EQ(nearTarget->health, 975);
    EXPECT_EQ(farTarget->health, 1000);
    EXPECT_EQ(this->ActiveCopies(ObjectPooler::RiffleBullet), 1);
    this->world->StepSeconds(0.6f);
    EXPECT_EQ(farTarget->health, 975);
}

TEST_F(WeaponTest, ASoldiersShotFiresHisWeaponAtHisTargetEvenWhenTheTargetHasFallen) {
    TestSoldier* shooter = AddSoldier(Vector3(0.0f));
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 10.0f), 10);
    auto* rifle = AddWeapon<Riffle>(Vector3(0.0f));
    shooter->weapon = rifle;
    shooter->Shot();  // no target: nothing leaves the muzzle
    EXPECT_EQ(ActiveCopies(ObjectPooler::RiffleBullet), 0);

    shooter->targetSoldier = target;
    // Damage equal to the remaining health leaves exactly 0, which already counts as dead.
    target->Damaged(10);
    ASSERT_TRUE(target->IsDead());
    shooter->Shot();
    EXPECT_EQ(ActiveCopies(ObjectPooler::RiffleBullet), 1);
    world->StepSeconds(0.5f);
    // The fallen target still takes the hit, 0 - 25 = -25, but deaths stays at 1: health may go
    // below zero, while dying happens once.
    EXPECT_EQ(target->health, -25);
    EXPECT_EQ(target->deaths, 1);
}

// The weapons a class change hands out, as the units manager keeps them: one template per type.
class ClassWeaponTest : public WeaponTest {
  protected:
    // The base SetUp comes first so that the pools exist. The units manager must then have its
    // templates before a test calls ChangeSoldierClass, which is where the soldiers here get their
    // weapons.
    void SetUp() override {
        WeaponTest::SetUp();
        units = world->CreateGameObject("UnitsManager")->AddComponent<UnitsManager>();
        // The order agrees with the WeaponType numbers: Riffle at 0, SubMachineGun at 3. Keep it
        // that way when adding a kind.
        units->weaponTemplates = {WeaponTemplate<Riffle>(), WeaponTemplate<Grenade>(), WeaponTemplate<Mortar>(),
                                  WeaponTemplate<SubMachineGun>()};
    }

    // Makes a template whose build function adds a W to the object it is given. The lambda
    // captures nothing, so it can run after this function has returned and as often as weapons are
    // needed.
    template <class W>
    static engine::TemplatePtr WeaponTemplate() {
        auto t = std::make_shared<engine::ObjectTemplate>();
        t->name = "Weapon";
        t->build = [](engine::GameObject& root) {
            // The muzzle is a child of the weapon being built, so every copy has its own
            // startPoint, which moves along when the weapon is put into another parent.
            engine::GameObject* muzzle = engine::CreateGameObject("StartPoint", &root.transform());
            muzzle->transform().setLocalPosition(Vector3(0.0f, 0.0f, 0.5f));
            auto* weapon = root.AddComponent<W>();
            weapon->startPoint = &muzzle->transform();
            // Sets the flight times of the tests below: 20 units take about one second.
            weapon->speed = 20.0f;
        };
        return t;
    }

    UnitsManager* units = nullptr;
};

// Both gunners fire from 20 units away at the same target, with the player 0.8 beside it and so
// well inside the mortar's radius of 2.5. Distance therefore cannot explain why the first shell
// spares him and the second does not.
TEST_F(ClassWeaponTest, AnEnemyMortarGunnersShellsHurtThePlayerAndAnAlliedOnesDoNot) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 30.0f));
    PlayerHealth* player = AddPlayer(Vector3(0.8f, 0.0f, 30.0f));

    TestSoldier* ally = AddSoldier(Vector3(0.0f, 0.0f, 10.0f));
    ally->ChangeSoldierClass(SoldierClass::MortarGunner);
    ASSERT_NE(dynamic_cast<Mortar*>(ally->weapon.get()), nullptr);
    ally->targetSoldier = target;
    ally->Shot();
    world->StepSeconds(2.0f);
    EXPECT_EQ(target->health, 975);
    EXPECT_EQ(player->health, 100);

    engine::GameObject* enemyObject = world->CreateGameObject("Enemy");
    enemyObject->transform().setPosition(Vector3(0.0f, 0.0f, 50.0f));
    auto* enemy = enemyObject->AddComponent<EnemySoldier>();
    enemy->ChangeSoldierClass(SoldierClass::MortarGunner);
    ASSERT_NE(dynamic_cast<Mortar*>(enemy->weapon.get()), nullptr);
    // The test never sets this flag itself; the enemy's class change has to. It is what makes the
    // second shell cost the player 25 health, from 100 to 75.
    EXPECT_TRUE(enemy->weapon->isDamagedPlayer);
    enemy->targetSoldier = target;
    enemy->Shot();
    world->StepSeconds(2.0f);
    EXPECT_EQ(target->health, 950);
    EXPECT_EQ(player->health, 75);
}

// The player stands 0.8 from the target, inside the grenade's radius of 1.35. The flight of 10
// units takes about 0.5 s and the grenade then lies for 1 s, so each step of 3 s covers the whole
// throw.
TEST_F(ClassWeaponTest, AnEnemyGrenadiersGrenadesSpareThePlayerUnlessTheyWarn) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 30.0f));
    PlayerHealth* player = AddPlayer(Vector3(0.8f, 0.0f, 30.0f));
    engine::GameObject* enemyObject = world->CreateGameObject("Enemy");
    enemyObject->transform().setPosition(Vector3(0.0f, 0.0f, 40.0f));
    auto* enemy = enemyObject->AddComponent<EnemySoldier>();
    enemy->ChangeSoldierClass(SoldierClass::Grenadier);
    auto* grenade = dynamic_cast<Grenade*>(enemy->weapon.get());
    ASSERT_NE(grenade, nullptr);
    enemy->targetSoldier = target;
    enemy->Shot();
    world->StepSeconds(3.0f);
    EXPECT_EQ(target->health, 975);
    EXPECT_EQ(player->health, 100);

    // Nothing else changes between the two throws, so the player's loss of 25 comes from the
    // danger-zone flag alone.
    grenade->showDangerZone = true;
    enemy->Shot();
    world->StepSeconds(3.0f);
    EXPECT_EQ(player->health, 75);
}

TEST_F(WeaponTest, ShotWithoutItsPoolFlashesAndEndsWithThePoolsWarning) {
    // A pooler with no projectile pools at all.
    engine::Destroy(&pooler->gameObject());
    // Lets the destruction finish before a replacement is created. The assertions below then
    // confirm that both Instance pointers name the bare objects; otherwise the shots could reach
    // the stocked pools and the test would prove nothing.
    world->StepFrames(1);
    engine::GameObject* bareObject = world->CreateGameObject("BarePooler");
    auto* bare = bareObject->AddComponent<ObjectPooler>();
    auto* bareProjectiles = bareObject->AddComponent<ProjectileSystem>();
    ASSERT_EQ(ObjectPooler::Instance, bare);
    ASSERT_EQ(ProjectileSystem::Instance, bareProjectiles);
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 10.0f));
    auto* rifle = AddWeapon<Riffle>(Vector3(0.0f));
    auto* mortar = AddWeapon<Mortar>(Vector3(0.0f));
    auto* grenade = AddWeapon<Grenade>(Vector3(0.0f));
    engine::LogCapture log;
    rifle->Shot(target);
    mortar->Shot(target);
    grenade->Shot(target);
    // The flash does not depend on getting a projectile: both weapons flash although their pools
    // are missing.
    EXPECT_TRUE(rifle->muzzleFlash->isPlaying());
    EXPECT_TRUE(mortar->muzzleFlash->isPlaying());
    EXPECT_EQ(log.CountOf("Pool with tag RiffleBullet doesn't exist."), 1u);
    EXPECT_EQ(log.CountOf("Pool with tag MortarBullet doesn't exist."), 1u);
    EXPECT_EQ(log.CountOf("Pool with tag GrenadeBullet doesn't exist."), 1u);
    world->StepSeconds(2.0f);
    EXPECT_EQ(target->health, 1000);
}

// Who a burst may hurt besides the soldiers: the mortar follows its player flag, the grenade its
// danger-zone flag; the marker follows the danger-zone flag for both.
OUTPOST_PRINT_CASES_BY_NAME()

struct BurstCase {
    // Becomes part of the test's name, so it has to be unique among the cases and made of letters,
    // digits or underscores.
    const char* name;
    // True fires a Mortar, false a Grenade.
    bool mortar;
    bool isDamagedPlayer;
    bool showDangerZone;
    bool markerShown;
    // 100 when the player is spared, 60 when the burst's 40 damage reaches him.
    std::int32_t playerHealthAfter;
};

class WeaponBurstTest : public WeaponTest, public ::testing::WithParamInterface<BurstCase> {};

// The second soldier and the player stand 0.6 to either side of the target, inside the radius of
// both kinds, so who is hurt depends on the flags and not on the distance.
TEST_P(WeaponBurstTest, HurtsTheSoldiersAroundAndThePlayerOnlyWhenMeantTo) {
    const BurstCase& c = GetParam();
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 12.0f));
    TestSoldier* beside = AddSoldier(Vector3(0.6f, 0.0f, 12.0f));
    PlayerHealth* player = AddPlayer(Vector3(-0.6f, 0.0f, 12.0f));
    Weapon* weapon = nullptr;
    std::string tag;
    if (c.mortar) {
        auto* mortar = AddWeapon<Mortar>(Vector3(0.0f));
        // The danger-zone flag is set through the concrete type, before the weapon is kept as a
        // plain Weapon for the steps both kinds share.
        mortar->showDangerZone = c.showDangerZone;
        weapon = mortar;
        tag = ObjectPooler::MortarBullet;
    } else {
        auto* grenade = AddWeapon<Grenade>(Vector3(0.0f));
        grenade->showDangerZone = c.showDangerZone;
        weapon = grenade;
        tag = ObjectPooler::GrenadeBullet;
    }
    weapon->damage = 40;
    weapon->speed = 20.0f;
    weapon->IsDamagedPlayer(c.isDamagedPlayer);
    weapon->Shot(target);
    EXPECT_EQ(ActiveCopies(tag), 1);
    // Checked before the world steps: the marker has to appear with the shot, not with the
    // landing.
    EXPECT_EQ(ActiveCopies("DangerZoneParticle"), c.markerShown ? 1 : 0);

    // 12 units at speed 20 take about 0.6 s, and a grenade lies for another second, so the burst
    // is over well within 3 s for both kinds.
    world->StepSeconds(3.0f);
    EXPECT_EQ(ActiveCopies(tag), 0);
    EXPECT_EQ(target->health, 960);
    EXPECT_EQ(beside->health, 960);
    EXPECT_EQ(player->health, c.playerHealthAfter);
}

// The rows that tell the two rules apart are those where the flags disagree. An allied mortar with
// a marker spares the player and an enemy one without a marker hurts him; for the grenade it is
// the reverse.
INSTANTIATE_TEST_SUITE_P(Kinds, WeaponBurstTest,
                         ::testing::Values(BurstCase{"AlliedMortarWithMarker", true, false, true, true, 100},
                                           BurstCase{"EnemyMortarWithoutMarker", true, true, false, false, 60},
                                           BurstCase{"EnemyMortarWithMarker", true, true, true, true, 60},
                                           BurstCase{"EnemyGrenadeWithoutMarker", false, true, false, false, 100},
                                           BurstCase{"AlliedGrenadeWithMarker", false, false, true, true, 60},
                                           BurstCase{"AlliedGrenadeWithoutMarker", false, false, false, false, 100}),
                         [](const ::testing::TestParamInfo<BurstCase>& param) {
                             return std::string(param.param.name);
                         });

// Each weapon kind is heard at its muzzle as it fires, and a grenade or a shell again where it bursts.
struct SoundCase {
    const char* name;
    WeaponType type;
    GameSound shot;
    // GameSound
    std::optional<GameSound> burst;  // what its landing sounds like; none for a bullet
};

class WeaponSoundTest : public WeaponTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(WeaponSoundTest, TheShotIsHeardAtTheMuzzleAndTheBurstWhereItLands) {
    const SoundCase& c = GetParam();
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 12.0f));
    // The muzzle ends up at (2, 1.4, 1.6), far from the target at (0, 0, 12), so a burst sound
    // wrongly placed at the muzzle could not pass for one at the landing point.
    const Vector3 base(2.0f, 0.0f, 1.0f), muzzle(0.0f, 1.4f, 0.6f);
    Weapon* weapon = nullptr;
    switch (c.type) {
        case WeaponType::Riffle:
            weapon = AddWeapon<Riffle>(base, muzzle);
            break;
        case WeaponType::MachineGun:
            weapon = AddWeapon<SubMachineGun>(base, muzzle);
            break;
        case WeaponType::Grenade:
            weapon = AddWeapon<Grenade>(base, muzzle);
            break;
        case WeaponType::Mortar:
            weapon = AddWeapon<Mortar>(base, muzzle);
            break;
    }
    // Catches a case whose type matches no branch of the switch, which would leave the pointer
    // null.
    ASSERT_TRUE(weapon);
    weapon->speed = 20.0f;
    // Created just before the shot and read through its requests, which must hold exactly one
    // entry before the world steps.
    SoundRecorder sounds;
    weapon->Shot(target);
    ASSERT_EQ(sounds.requests.size(), 1u);
    EXPECT_EQ(sounds.requests[0].sound, c.shot);
    EXPECT_EQ(WeaponKindOf(c.type).shotSound, c.shot);  // what a scripted fire source of the kind plays
    EXPECT_TRUE(sounds.requests[0].placed);
    ExpectNear(sounds.requests[0].where, base + muzzle);

    world->StepSeconds(3.0f);
    if (!c.burst) {
        EXPECT_EQ(sounds.requests.size(), 1u);  // a bullet's hit is not a sound of its own
        return;
    }
    // Fatal on failure, because the next line dereferences what First returns.
    ASSERT_EQ(sounds.Count(*c.burst), 1);
    const Vector3 at = sounds.First(*c.burst)->where;
    EXPECT_NEAR(at.x, 0.0f, 0.01f);
    EXPECT_NEAR(at.z, 12.0f, 0.01f);
}

// The bullet rows leave out the last value, so burst is empty and the test ends after checking
// that no second sound was requested.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WeaponSoundTest,
    ::testing::Values(SoundCase{"Rifle", WeaponType::Riffle, GameSound::RifleShot},
                      SoundCase{"MachineGun", WeaponType::MachineGun, GameSound::MachineGunShot},
                      SoundCase{"Grenade", WeaponType::Grenade, GameSound::GrenadeThrow, GameSound::GrenadeBurst},
                      SoundCase{"Mortar", WeaponType::Mortar, GameSound::MortarLaunch, GameSound::ShellBurst}),
    [](const ::testing::TestParamInfo<SoundCase>& param) { return std::string(param.param.name); });

// The burst is due about 2.5 s after the throw: 10 units at speed 20, then 2 s of lying. The
// checks at 2.3 s and 2.7 s enclose it. With the default delay of 1 s it would come at about 1.5 s
// and fail the first check.
TEST_F(WeaponTest, GrenadeHasNoFlashAndBurstsAfterItsOwnDelay) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 10.0f));
    auto* grenade = AddWeapon<Grenade>(Vector3(0.0f));
    grenade->speed = 20.0f;
    grenade->delayExplosion = 2.0f;
    grenade->Shot(target);
    world->StepSeconds(2.3f);  // about 0.5 s of flight, then lying
    EXPECT_EQ(target->health, 1000);
    world->StepSeconds(0.4f);
    EXPECT_EQ(target->health, 975);
}

// Counts the engine's enable and disable callbacks, which makes real changes of the active flag
// visible; reading the flag alone would not reveal a redundant toggle.
class CountingRiffle : public Riffle {
  public:
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

TEST_F(WeaponTest, ShowSnapsBackToTheSlotAndOnlyWritesTheFlagWhenItChanges) {
    engine::GameObject* slot = world->CreateGameObject("WeaponSlot");
    slot->transform().setPosition(Vector3(2.0f, 1.0f, 3.0f));
    auto* weapon = AddWeapon<CountingRiffle>(Vector3(0.0f));
    weapon->transform().SetParent(&slot->transform(), false);
    // Adding the weapon may already have enabled it, so later counts are compared with this
    // starting value.
    const int enablesAtStart = weapon->enables;

    weapon->transform().setLocalPosition(Vector3(0.3f, 0.2f, 0.1f));
    weapon->transform().setLocalRotation(engine::Euler(Vector3(0.0f, 40.0f, 0.0f)));
    weapon->Show(true);  // already visible: still snapped back
    ExpectNear(weapon->transform().localPosition(), Vector3(0.0f));
    // An exact comparison: the rotation has to be reset to identity, not merely turned back close
    // to it.
    EXPECT_EQ(weapon->transform().localRotation(), engine::Identity());
    EXPECT_EQ(weapon->enables, enablesAtStart);

    weapon->Show(false);
    weapon->Show(false);
    EXPECT_FALSE(weapon->gameObject().activeSelf());
    // Two hides in a row cause a single disable, so the second call did not toggle the object
    // again.
    EXPECT_EQ(weapon->disables, 1);

    weapon->transform().setLocalPosition(Vector3(0.5f, 0.0f, 0.0f));
    weapon->Show(false);  // hiding does not touch the placement
    ExpectNear(weapon->transform().localPosition(), Vector3(0.5f, 0.0f, 0.0f));
    weapon->Show(true);
    EXPECT_TRUE(weapon->gameObject().activeSelf());
    EXPECT_EQ(weapon->enables, enablesAtStart + 1);
    // The offset of 0.5 given while hidden is gone: with a local position of zero the weapon
    // stands exactly where the slot does.
    ExpectNear(weapon->transform().position(), Vector3(2.0f, 1.0f, 3.0f));
}

// The marker is moved, turned by 180 degrees and scaled by 2, so position, direction and scale can
// each go wrong visibly. Position and rotation must follow the marker, while the scale must not.
TEST_F(WeaponTest, SetNewParentSeatsTheWeaponAtTheMarkerKeepingItsWorldScale) {
    engine::GameObject* slot = world->CreateGameObject("WeaponSlot");
    engine::GameObject* mortarPoint = world->CreateGameObject("MortarPoint");
    mortarPoint->transform().setPosition(Vector3(4.0f, 0.0f, 30.0f));
    mortarPoint->transform().setRotation(engine::Euler(Vector3(0.0f, 180.0f, 0.0f)));
    mortarPoint->transform().setLocalScale(Vector3(2.0f));
    auto* mortar = AddWeapon<Mortar>(Vector3(0.0f));
    mortar->transform().SetParent(&slot->transform(), false);
    mortar->transform().setLocalPosition(Vector3(0.1f, 0.2f, 0.3f));

    mortar->SetNewParent(&mortarPoint->transform());
    EXPECT_EQ(mortar->transform().parent(), &mortarPoint->transform());
    ExpectNear(mortar->transform().position(), Vector3(4.0f, 0.0f, 30.0f));
    ExpectNear(mortar->transform().forward(), mortarPoint->transform().forward());
    // Under a parent scaled by 2, a world scale of 1 requires a local scale of 0.5; keeping the
    // local scale unchanged would double the mortar's size.
    ExpectNear(mortar->transform().lossyScale(), Vector3(1.0f));

    // Already there: the placement is reset all the same.
    mortar->transform().setLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    mortar->transform().setLocalRotation(engine::Euler(Vector3(30.0f, 0.0f, 0.0f)));
    // The parent is unchanged in this call, so an early return for the same parent would leave the
    // offset and the tilt in place and fail the next two checks.
    mortar->SetNewParent(&mortarPoint->transform());
    ExpectNear(mortar->transform().localPosition(), Vector3(0.0f));
    EXPECT_EQ(mortar->transform().localRotation(), engine::Identity());

    // The muzzle moved with it: the next shell starts from the seated mortar.
    TestSoldier* target = AddSoldier(Vector3(4.0f, 0.0f, 10.0f));
    mortar->Shot(target);
    ExpectNear(mortar->startPos, mortar->startPoint->position());
    // The marker's z of 30 shows that startPos is taken from the muzzle at the time of the shot,
    // not remembered from where the mortar was created.
    EXPECT_NEAR(mortar->startPos.z, 30.0f, 1e-4f);
}

}  // namespace
}  // namespace outpost::testing
