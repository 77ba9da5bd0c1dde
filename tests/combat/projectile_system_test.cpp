// Projectiles in flight: where they fly, when they arrive, and whom they hurt.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat_test_support.h"
#include "support/sound_recorder.h"

namespace outpost::testing {
namespace {

using engine::Vector3;

class BulletTest : public CombatTest {
  protected:
    void SetUp() override {
        BuildPool();
        Settle();
    }
};

TEST_F(BulletTest, FliesToWhereTheTargetStoodAtItsCurveHeightAndHurtsHimWhereverHeIsNow) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 25.0f));
    auto* rifle = AddWeapon<Riffle>(Vector3(0.0f));  // muzzle (0, 1.5, 0)
    rifle->damage = 30;
    rifle->Shot(target);
    const Shot bullet = Last(ObjectPooler::RiffleBullet);
    // Distance sqrt(1.5^2 + 25^2) at speed 50: about 0.5009 s, ended at the curve's 1.2, not at 0.
    const float flight = std::sqrt(1.5f * 1.5f + 25.0f * 25.0f) / 50.0f;
    const Vector3 end(0.0f, 1.2f, 25.0f);

    target->transform().setPosition(Vector3(6.0f, 0.0f, 31.0f));  // runs off
    world->StepFrames(15);
    const float t = 16.0f * kFrame / flight;  // the launch step counted one frame already
    ExpectNear(bullet.position(), Vector3(0.0f, 1.5f, 0.0f) + (end - Vector3(0.0f, 1.5f, 0.0f)) * t);

    world->StepFrames(15);  // 31 frames of flight: past 0.5009 s, so placed at the end point
    ExpectNear(bullet.position(), end);
    EXPECT_TRUE(bullet.flying());
    EXPECT_EQ(target->health, 1000);

    world->StepFrames(1);  // arrival one frame after the last placement
    EXPECT_FALSE(bullet.flying());
    EXPECT_EQ(target->health, 970);
}

TEST_F(BulletTest, TargetAtTheMuzzleIsReachedAtOnceAndHitOneFrameLater) {
    TestSoldier* target = AddSoldier(Vector3(2.0f, 1.5f, 3.0f));
    projectiles->SpawnBullet(ObjectPooler::RiffleBullet, Vector3(2.0f, 1.5f, 3.0f), target, 50.0f, 25, false);
    const Shot bullet = Last(ObjectPooler::RiffleBullet);
    ExpectNear(bullet.position(), Vector3(2.0f, 1.2f, 3.0f));
    EXPECT_EQ(target->health, 1000);
    world->StepFrames(1);
    EXPECT_FALSE(bullet.flying());
    EXPECT_EQ(target->health, 975);
}

TEST_F(BulletTest, TargetDestroyedInFlightLeavesTheBulletToHide) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 10.0f));
    TestSoldier* bystander = AddSoldier(Vector3(0.0f, 0.0f, 10.2f));
    projectiles->SpawnBullet(ObjectPooler::RiffleBullet, Vector3(0.0f, 1.5f, 0.0f), target, 50.0f, 25, true);
    const Shot bullet = Last(ObjectPooler::RiffleBullet);
    engine::Destroy(&target->gameObject());
    world->StepFrames(30);
    EXPECT_FALSE(bullet.flying());
    EXPECT_EQ(bystander->health, 1000);
}

TEST_F(BulletTest, DeadTargetStillTakesTheHitButDoesNotDieTwice) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 5.0f), 20);
    target->Damaged(20);
    ASSERT_EQ(target->deaths, 1);
    projectiles->SpawnBullet(ObjectPooler::RiffleBullet, Vector3(0.0f, 1.5f, 0.0f), target, 50.0f, 25, false);
    world->StepFrames(10);
    EXPECT_EQ(target->health, -25);
    EXPECT_EQ(target->deaths, 1);
}

TEST_F(BulletTest, BurstAmongTwelveSoldiersHurtsTheFirstTenTheQueryReports) {
    const Vector3 spot(0.0f, 0.0f, 20.0f);
    for (int i = 0; i < 12; ++i) {
        const float angle = static_cast<float>(i) * 0.5236f;
        AddSoldier(spot + Vector3(std::cos(angle), 0.0f, std::sin(angle)));
    }
    projectiles->SpawnMortar(WeaponKindOf(WeaponType::Mortar), Vector3(0.0f, 1.5f, 0.0f), soldiers[0], 20.0f, 40, 2.5f,
                             false, false);
    const Shot shell = Last(ObjectPooler::MortarBullet);
    world->StepSeconds(2.0f);
    ASSERT_FALSE(shell.flying());
    int hurt = 0;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        hurt += soldiers[i]->health < 1000 ? 1 : 0;
        EXPECT_EQ(soldiers[i]->health, i < 10 ? 960 : 1000);
    }
    EXPECT_EQ(hurt, 10);
}

TEST_F(BulletTest, BurstHurtsEverySideAndSparesThoseOutsideItsRadius) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 12.0f));
    TestSoldier* near = AddSoldier(Vector3(1.5f, 0.0f, 12.0f));
    TestSoldier* far = AddSoldier(Vector3(4.0f, 0.0f, 12.0f));
    projectiles->SpawnMortar(WeaponKindOf(WeaponType::Mortar), Vector3(0.0f, 1.5f, 0.0f), target, 20.0f, 40, 2.0f,
                             false, false);
    world->StepSeconds(1.5f);
    EXPECT_EQ(target->health, 960);
    EXPECT_EQ(near->health, 960);
    EXPECT_EQ(far->health, 1000);
}

TEST_F(BulletTest, ShellFacesAlongItsPathAndBurstsWithItsEffectJustAboveIt) {
    TestSoldier* target = AddSoldier(Vector3(3.0f, 0.0f, 15.0f));
    projectiles->SpawnMortar(WeaponKindOf(WeaponType::Mortar), Vector3(0.0f, 1.5f, 0.0f), target, 20.0f, 40, 2.5f,
                             false, false);
    const Shot shell = Last(ObjectPooler::MortarBullet);
    Vector3 previous = shell.position();
    int steps = 0;
    while (shell.flying() && steps < 120) {
        world->StepFrames(1);
        ++steps;
        if (!shell.flying()) break;
        const Vector3 way = shell.position() - previous;
        if (glm::length(way) > 1e-4f) {
            SCOPED_TRACE(steps);
            ExpectNear(shell.forward(), glm::normalize(way), 1e-3f);
        }
        previous = shell.position();
    }
    ASSERT_FALSE(shell.flying());
    engine::GameObject* boom = Copies(ObjectPooler::MortarExplosion)[0];
    EXPECT_TRUE(boom->activeSelf());
    ExpectNear(boom->transform().position(), previous + Vector3(0.0f, 0.25f, 0.0f));
    EXPECT_EQ(ActiveCopies(ObjectPooler::GrenadeExplosion), 0);
}

TEST_F(BulletTest, ShellHeightComesFromTheCurveAloneNotFromTheEndsHeights) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 3.0f, 16.0f));  // on a rooftop
    const Vector3 muzzle(0.0f, 4.0f, 0.0f);
    projectiles->SpawnMortar(WeaponKindOf(WeaponType::Mortar), muzzle, target, 20.0f, 40, 2.5f, false, false);
    const Shot shell = Last(ObjectPooler::MortarBullet);
    const float flight = glm::length(Vector3(0.0f, 3.0f, 16.0f) - muzzle) / 20.0f;
    const engine::AnimationCurve arc = ArcCurve();
    for (int frame = 1; frame <= 40; ++frame) {
        world->StepFrames(1);
        const float p = static_cast<float>(frame + 1) * kFrame / flight;
        if (p > 1.0f + kFrame / flight) break;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(shell.position().y, arc.Evaluate(p), 1e-3f);
        EXPECT_NEAR(shell.position().z, 16.0f * std::fmin(p, 1.0f), 1e-3f);
    }
}

TEST_F(BulletTest, GrenadeLiesForItsDelayThenBurstsWhereItLies) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 10.0f));
    projectiles->SpawnGrenade(WeaponKindOf(WeaponType::Grenade), Vector3(0.0f, 1.5f, 0.0f), target, 20.0f, 40, 1.35f,
                              1.0f, true, false);
    const Shot grenade = Last(ObjectPooler::GrenadeBullet);
    const float flight = glm::length(Vector3(0.0f, -1.5f, 10.0f)) / 20.0f;  // about 0.506 s
    engine::GameObject* marker = Copies("DangerZoneParticle")[0];
    auto* markerEmitter = marker->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(marker->activeSelf());
    EXPECT_FLOAT_EQ(markerEmitter->duration, flight);
    EXPECT_FLOAT_EQ(markerEmitter->startLifetime, flight);
    EXPECT_FLOAT_EQ(markerEmitter->startSize, 2.7f);
    ExpectNear(marker->transform().position(), Vector3(0.0f, GlobalVar::PlaneYPosition, 10.0f));

    world->StepFrames(32);  // landed: placed at the end point, then the arrival step
    const Vector3 landed = grenade.position();
    EXPECT_NEAR(landed.z, 10.0f, 1e-4f);
    EXPECT_FALSE(markerEmitter->isPlaying());  // the marker warned of the flight only
    EXPECT_TRUE(grenade.flying());
    EXPECT_EQ(grenade.rotation(), engine::Identity());

    world->StepSeconds(0.9f);
    EXPECT_EQ(target->health, 1000);
    ExpectNear(grenade.position(), landed);
    EXPECT_EQ(ActiveCopies(ObjectPooler::GrenadeExplosion), 0);

    world->StepSeconds(0.2f);
    EXPECT_EQ(target->health, 960);
    EXPECT_FALSE(grenade.flying());
    engine::GameObject* boom = Copies(ObjectPooler::GrenadeExplosion)[0];
    EXPECT_TRUE(boom->activeSelf());
    ExpectNear(boom->transform().position(), landed + Vector3(0.0f, 0.25f, 0.0f));
}

TEST_F(BulletTest, BulletKeepsItsRotationInFlight) {
    TestSoldier* target = AddSoldier(Vector3(5.0f, 0.0f, 20.0f));
    projectiles->SpawnBullet(ObjectPooler::RiffleBullet, Vector3(0.0f, 1.5f, 0.0f), target, 50.0f, 25, false);
    const Shot bullet = Last(ObjectPooler::RiffleBullet);
    for (int frame = 0; frame < 20 && bullet.flying(); ++frame) {
        EXPECT_EQ(bullet.rotation(), engine::Identity());
        world->StepFrames(1);
    }
}

// A rack hands its places out in a ring, as the pool did its copies: one still flying is taken
// again, and its first flight ends without a hit.
TEST_F(BulletTest, ALaunchOnAPlaceStillInFlightReplacesItsFirstFlight) {
    TestSoldier* first = AddSoldier(Vector3(-10.0f, 0.0f, 20.0f));
    TestSoldier* middle = AddSoldier(Vector3(0.0f, 0.0f, 20.0f));
    TestSoldier* second = AddSoldier(Vector3(10.0f, 0.0f, 20.0f));
    const Vector3 muzzle(0.0f, 1.5f, 0.0f);
    projectiles->SpawnMortar(WeaponKindOf(WeaponType::Mortar), muzzle, first, 20.0f, 40, 2.0f, false, false);
    const Shot shell = Last(ObjectPooler::MortarBullet);
    projectiles->SpawnMortar(WeaponKindOf(WeaponType::Mortar), muzzle, middle, 20.0f, 40, 2.0f, false, false);
    world->StepFrames(20);
    projectiles->SpawnMortar(WeaponKindOf(WeaponType::Mortar), muzzle, second, 20.0f, 40, 2.0f, false, false);
    EXPECT_EQ(Last(ObjectPooler::MortarBullet).place, shell.place)
        << "a rack of two: the third launch takes the first place";
    EXPECT_EQ(ActiveCopies(ObjectPooler::MortarBullet), 2);
    world->StepSeconds(3.0f);
    EXPECT_EQ(first->health, 1000);
    EXPECT_EQ(middle->health, 960);
    EXPECT_EQ(second->health, 960);
    EXPECT_EQ(ActiveCopies(ObjectPooler::MortarExplosion), 2);
}

TEST_F(BulletTest, EnviromentBulletHurtsNobodyItPassesThrough) {
    TestSoldier* inTheWay = AddSoldier(Vector3(0.0f, 0.0f, 5.0f));
    PlayerHealth* player = AddPlayer(Vector3(0.0f, 0.0f, 10.0f));
    const Shot bullet = OwnProjectile("riffle_bullet");
    const Vector3 a(0.0f, 1.0f, 0.0f), b(0.0f, 1.0f, 10.0f);
    projectiles->SpawnEnviromentBullet(bullet.place, a, b, 0.5f);
    EXPECT_TRUE(bullet.flying());
    ExpectNear(bullet.position(), a + (b - a) * (kFrame / 0.5f));
    world->StepFrames(29);  // 30 steps of 1/60 s: at the end of its half second
    ExpectNear(bullet.position(), b);
    world->StepFrames(2);
    EXPECT_FALSE(bullet.flying());
    EXPECT_EQ(inTheWay->health, 1000);
    EXPECT_EQ(player->health, 100);
}

TEST_F(BulletTest, EnviromentGrenadeAlwaysWarnsLiesOneSecondAndHurtsThePlayerOnce) {
    TestSoldier* near = AddSoldier(Vector3(0.5f, 0.0f, 8.0f));
    PlayerHealth* player = AddPlayer(Vector3(-0.5f, 0.0f, 8.0f));
    const Shot grenade = OwnProjectile("grenade_bullet");
    const Vector3 a(0.0f, 2.0f, 0.0f), b(0.0f, 0.0f, 8.0f);
    projectiles->SpawnEnviromentGrenade(WeaponKindOf(WeaponType::Grenade), grenade.place, a, b, 1.0f, 2.0f, 30);
    EXPECT_EQ(ActiveCopies("DangerZoneParticle"), 1);
    auto* marker = Copies("DangerZoneParticle")[0]->GetComponent<engine::ParticleSystem>();
    EXPECT_FLOAT_EQ(marker->duration, 1.0f);
    EXPECT_FLOAT_EQ(marker->startSize, 4.0f);
    // Not placed at a: the path's first step places it on the curve.
    EXPECT_NEAR(grenade.position().y, ArcCurve().Evaluate(kFrame), 1e-4f);

    world->StepSeconds(1.9f);  // flight of 1 s, then lying
    EXPECT_TRUE(grenade.flying());
    EXPECT_EQ(player->health, 100);
    world->StepSeconds(0.2f);
    EXPECT_FALSE(grenade.flying());
    EXPECT_EQ(near->health, 970);
    EXPECT_EQ(player->health, 70);
    world->StepSeconds(1.0f);
    EXPECT_EQ(player->health, 70);
}

TEST_F(BulletTest, EnviromentShellBurstsOnLandingAndHurtsThePlayer) {
    PlayerHealth* player = AddPlayer(Vector3(1.0f, 0.0f, 8.0f));
    const Shot shell = OwnProjectile("mortar_bullet");
    projectiles->SpawnEnviromentMortar(WeaponKindOf(WeaponType::Mortar), shell.place, Vector3(0.0f, 2.0f, 0.0f),
                                       Vector3(0.0f, 0.0f, 8.0f), 1.0f, 2.0f, 30);
    EXPECT_EQ(ActiveCopies("DangerZoneParticle"), 1);
    world->StepSeconds(1.0f);
    EXPECT_EQ(player->health, 100);
    world->StepFrames(2);
    EXPECT_FALSE(shell.flying());
    EXPECT_EQ(player->health, 70);
    EXPECT_EQ(ActiveCopies(ObjectPooler::MortarExplosion), 1);
}

TEST_F(BulletTest, HidingTheProjectilesEndsEveryFlightWithoutAHit) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 10.0f));
    projectiles->SpawnMortar(WeaponKindOf(WeaponType::Mortar), Vector3(0.0f, 1.5f, 0.0f), target, 20.0f, 40, 2.0f,
                             false, false);
    projectiles->SpawnBullet(ObjectPooler::RiffleBullet, Vector3(0.0f, 1.5f, 0.0f), target, 50.0f, 25, false);
    world->StepFrames(5);
    projectiles->gameObject().SetActive(false);
    EXPECT_EQ(projectiles->InFlight(), 0u);
    world->StepSeconds(2.0f);
    EXPECT_EQ(target->health, 1000);
    projectiles->gameObject().SetActive(true);
    world->StepSeconds(2.0f);
    EXPECT_EQ(target->health, 1000) << "nothing resumes when they show again";
}

// A blast kind's bursts are its row's: a kind with a pool of explosions and a sound of its own
// (here borrowing a shipped kind's flight) bursts from that pool with that sound, whether a
// soldier fires it or a level's fire source, and its blast still hurts.
struct OwnBurstCase {
    const char* name;
    WeaponType flight;  // the shipped row whose projectile, rack and flight it keeps
    bool fromSource;
};

class OwnBurstTest : public CombatTest, public ::testing::WithParamInterface<OwnBurstCase> {};

TEST_P(OwnBurstTest, BurstsFromItsRowsPoolWithItsRowsSound) {
    const OwnBurstCase c = GetParam();
    static const std::string kOwnBurst = "OwnBurst";
    BuildPool({}, {kOwnBurst});
    Settle();
    WeaponKind own = WeaponKindOf(c.flight);
    own.blastTag = &kOwnBurst;
    own.blastLook.sound = GameSound::LevelWon;
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 10.0f));
    const bool grenade = c.flight == WeaponType::Grenade;
    SoundRecorder sounds;
    if (c.fromSource) {
        const Shot shot = OwnProjectile(std::string(own.projectileTemplate));
        const Vector3 a(0.0f, 2.0f, 0.0f), b(0.0f, 0.0f, 10.0f);
        if (grenade) projectiles->SpawnEnviromentGrenade(own, shot.place, a, b, 1.0f, 2.0f, 30);
        else projectiles->SpawnEnviromentMortar(own, shot.place, a, b, 1.0f, 2.0f, 30);
    } else if (grenade) {
        projectiles->SpawnGrenade(own, Vector3(0.0f, 1.5f, 0.0f), target, 20.0f, 30, 2.0f, 1.0f, false, false);
    } else {
        projectiles->SpawnMortar(own, Vector3(0.0f, 1.5f, 0.0f), target, 20.0f, 30, 2.0f, false, false);
    }
    world->StepSeconds(2.5f);
    EXPECT_EQ(projectiles->InFlight(), 0u);
    EXPECT_EQ(ActiveCopies(kOwnBurst), 1);
    EXPECT_EQ(ActiveCopies(ObjectPooler::MortarExplosion) + ActiveCopies(ObjectPooler::GrenadeExplosion), 0);
    EXPECT_EQ(sounds.Count(GameSound::LevelWon), 1);
    EXPECT_EQ(sounds.Count(GameSound::ShellBurst) + sounds.Count(GameSound::GrenadeBurst), 0);
    EXPECT_EQ(target->health, 970);
}

INSTANTIATE_TEST_SUITE_P(Table, OwnBurstTest,
                         ::testing::Values(OwnBurstCase{"AimedShell", WeaponType::Mortar, false},
                                           OwnBurstCase{"AimedGrenade", WeaponType::Grenade, false},
                                           OwnBurstCase{"SourceShell", WeaponType::Mortar, true},
                                           OwnBurstCase{"SourceGrenade", WeaponType::Grenade, true}),
                         [](const ::testing::TestParamInfo<OwnBurstCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace outpost::testing

namespace outpost::testing {
namespace {

// Whatever the frames last (a 120 Hz screen, a phone at 30, hitches at the engine's longest
// frame), a path is stepped once a frame: a bullet is last placed at its end point on the frame
// its clock passes the flight time and hits one frame later; a grenade then lies out its delay.
TEST_F(BulletTest, FlightsKeepTheirOneFrameArrivalWhateverTheFrameLengths) {
    struct Case {
        const char* what;
        float frames[4];  // [seconds] repeated in turn
    };
    const Case cases[] = {
        {"a 120 Hz screen", {1.0f / 120.0f, 1.0f / 120.0f, 1.0f / 120.0f, 1.0f / 120.0f}},
        {"a phone at 30 Hz with jitter", {1.0f / 30.0f, 1.3f / 30.0f, 0.7f / 30.0f, 1.0f / 30.0f}},
        {"hitches at the longest frame", {1.0f / 3.0f, 1.0f / 60.0f, 1.0f / 3.0f, 1.0f / 60.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 25.0f));
        const int healthBefore = target->health;
        projectiles->SpawnBullet(ObjectPooler::RiffleBullet, Vector3(0.0f, 1.5f, 0.0f), target, 50.0f, 10, false);
        const Shot bullet = Last(ObjectPooler::RiffleBullet);
        int frame = 0;
        bool placedAtEnd = false;
        while (bullet.flying() && frame < 400) {
            const float dt = c.frames[frame++ % 4];
            const bool wasAtEnd = placedAtEnd;
            world->StepFrames(1, dt);
            if (wasAtEnd) {
                // The step after the last placement is the hit.
                EXPECT_FALSE(bullet.flying());
                break;
            }
            EXPECT_TRUE(bullet.flying());
            // Only a clock past the flight time puts it exactly on the end point.
            placedAtEnd = glm::distance(bullet.position(), Vector3(0.0f, 1.2f, 25.0f)) < 1e-4f;
        }
        EXPECT_FALSE(bullet.flying());
        EXPECT_EQ(target->health, healthBefore - 10);

        projectiles->SpawnGrenade(WeaponKindOf(WeaponType::Grenade), Vector3(0.0f, 1.5f, 0.0f), target, 20.0f, 40,
                                  1.35f, 1.0f, false, false);
        const Shot grenade = Last(ObjectPooler::GrenadeBullet);
        const float grenadeFlight = glm::length(Vector3(0.0f, -1.5f, 25.0f)) / 20.0f;
        float lived = 0.0f;
        frame = 0;
        while (grenade.flying() && lived < 10.0f) {
            const float dt = c.frames[frame++ % 4];
            world->StepFrames(1, dt);
            lived += dt;
        }
        EXPECT_FALSE(grenade.flying());
        EXPECT_GE(lived, grenadeFlight + 1.0f - 1e-4f) << "it lies its whole delay";
        EXPECT_EQ(target->health, healthBefore - 50);
    }
}

}  // namespace
}  // namespace outpost::testing

namespace outpost::testing {
namespace {

// What happened in a frame, in order: hits by their damage, and the other routine's steps.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class LoggedTarget : public Damageable {
  public:
    void TakeDamage(std::int32_t damage) override { Events().push_back("hit " + std::to_string(damage)); }
};

// Some other routine of the frame (a soldier's flash, a delayed call), stepped once a frame.
class Ticker : public engine::Behaviour {
  public:
    void Begin() {
        StartFrameStep([](engine::Behaviour&) {
            Events().push_back("tick");
            return true;
        });
    }
};

// Flights step where each one's own routine would: in launch order, and after a routine started
// before them but before one started after them, so a frame's hits and other steps keep their order.
TEST_F(BulletTest, HitsComeInLaunchOrderInterleavedWithTheFramesOtherRoutinesAsTheyWereStarted) {
    Events().clear();
    engine::GameObject* o = world->CreateGameObject("Target");
    o->transform().setPosition(Vector3(0.0f, 0.0f, 10.0f));
    auto* target = o->AddComponent<LoggedTarget>();
    auto* ticker = world->CreateGameObject("Ticker")->AddComponent<Ticker>();
    const Vector3 muzzle(0.0f, 1.2f, 0.0f);
    // Two bullets, a routine, one more: all three arrive in the same frame.
    projectiles->SpawnBullet(ObjectPooler::RiffleBullet, muzzle, target, 50.0f, 1, false);
    projectiles->SpawnBullet(ObjectPooler::RiffleBullet, muzzle, target, 50.0f, 2, false);
    ticker->Begin();
    projectiles->SpawnBullet(ObjectPooler::RiffleBullet, muzzle, target, 50.0f, 3, false);
    Events().clear();
    std::vector<std::string> hitFrame;
    for (int frame = 0; frame < 60 && hitFrame.empty(); ++frame) {
        world->StepFrames(1);
        const bool hit =
            std::any_of(Events().begin(), Events().end(), [](const std::string& e) { return e.rfind("hit", 0) == 0; });
        if (hit) hitFrame = Events();
        Events().clear();
    }
    EXPECT_EQ(hitFrame, (std::vector<std::string>{"hit 1", "hit 2", "tick", "hit 3"}));
}

// A flight launched once the flights started after a routine have all landed still steps after
// that routine, even while older flights from before it fly on.
TEST_F(BulletTest, AFlightAfterTheLatestOnesLandedStillStepsAfterTheRoutinesStartedBeforeThem) {
    Events().clear();
    engine::GameObject* near = world->CreateGameObject("Near");
    near->transform().setPosition(Vector3(0.0f, 0.0f, 5.0f));
    auto* nearTarget = near->AddComponent<LoggedTarget>();
    engine::GameObject* far = world->CreateGameObject("Far");
    far->transform().setPosition(Vector3(0.0f, 0.0f, 60.0f));
    auto* farTarget = far->AddComponent<LoggedTarget>();
    auto* ticker = world->CreateGameObject("Ticker")->AddComponent<Ticker>();
    const Vector3 muzzle(0.0f, 1.2f, 0.0f);
    projectiles->SpawnBullet(ObjectPooler::RiffleBullet, muzzle, farTarget, 10.0f, 1, false);  // six seconds
    ticker->Begin();
    projectiles->SpawnBullet(ObjectPooler::RiffleBullet, muzzle, nearTarget, 50.0f, 2, false);
    world->StepSeconds(0.5f);  // the near one has landed; the far one flies on
    projectiles->SpawnBullet(ObjectPooler::RiffleBullet, muzzle, nearTarget, 50.0f, 3, false);
    Events().clear();
    std::vector<std::string> hitFrame;
    for (int frame = 0; frame < 60 && hitFrame.empty(); ++frame) {
        world->StepFrames(1);
        if (std::find(Events().begin(), Events().end(), "hit 3") != Events().end()) hitFrame = Events();
        Events().clear();
    }
    EXPECT_EQ(hitFrame, (std::vector<std::string>{"tick", "hit 3"}));
}

}  // namespace
}  // namespace outpost::testing
