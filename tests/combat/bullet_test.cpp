// Projectiles: where they fly, when they arrive, and whom they hurt.
#include <cmath>

#include "combat_test_support.h"

namespace outpost::testing {
namespace {

using engine::Vector3;

// Launches single projectiles at known points, steps the world by frames and compares position,
// health and effects with figures worked out from distance, speed and height curve. Weapon
// projectiles come out of the pool through Take, while those of a level's fire source are built by
// OwnProjectile. Both follow one clock: the launch already counts one frame of flight, the
// projectile is placed at its end point once the clock passes the flight time, and arrival comes a
// frame later. There a bullet hits, a shell bursts and a grenade begins its delay. The fixture's
// pool must therefore be built before a test takes or launches anything.
class BulletTest : public CombatTest {
  protected:
    void SetUp() override {
        BuildPool();
        Settle();
    }

    // The next copy of a projectile pool, placed at `muzzle` as a weapon takes it.
    Bullet* Take(const std::string& tag, Vector3 muzzle) {
        // The copy starts with the identity rotation, which the rotation checks on bullets and
        // landed grenades compare against.
        engine::GameObject* copy = pooler->SpawnFromPool(tag, muzzle, engine::Identity());
        return copy ? copy->GetComponent<Bullet>() : nullptr;
    }

    // A projectile of a level's fire source: its own object, hidden until launched.
    Bullet* OwnProjectile(engine::AnimationCurve curve) {
        // This projectile does not come from the pool, so the caller has to supply the height
        // curve that its flight reads.
        engine::GameObject* o = world->CreateGameObject("SourceProjectile");
        auto* bullet = o->AddComponent<Bullet>();
        bullet->animationCurve = curve;
        // Hidden before use, so a test can see that the launch itself switches the object on.
        o->SetActive(false);
        return bullet;
    }
};

// The end point is fixed at launch but the damage goes to the target itself, so a soldier who has
// run 6 m aside still loses 30.
TEST_F(BulletTest, FliesToWhereTheTargetStoodAtItsCurveHeightAndHurtsHimWhereverHeIsNow) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 25.0f));
    auto* rifle = AddWeapon<Riffle>(Vector3(0.0f));  // muzzle (0, 1.5, 0)
    rifle->damage = 30;
    rifle->Shot(target);
    engine::GameObject* bullet = Copies(ObjectPooler::RiffleBullet)[0];
    // Distance sqrt(1.5^2 + 25^2) at speed 50: about 0.5009 s, ended at the curve's 1.2, not at 0.
    const float flight = std::sqrt(1.5f * 1.5f + 25.0f * 25.0f) / 50.0f;
    // The flight time is measured down to the target's feet at height 0, yet the path ends at 1.2,
    // because the curve sets the height.
    const Vector3 end(0.0f, 1.2f, 25.0f);

    target->transform().setPosition(Vector3(6.0f, 0.0f, 31.0f));  // runs off
    world->StepFrames(15);
    // 16 frames of 1/60 s over 0.5009 s give t of about 0.532, so the bullet should be near height
    // 1.34 and z 13.3.
    const float t = 16.0f * kFrame / flight;  // the launch step counted one frame already
    ExpectNear(bullet->transform().position(), Vector3(0.0f, 1.5f, 0.0f) + (end - Vector3(0.0f, 1.5f, 0.0f)) * t);

    world->StepFrames(15);  // 31 frames of flight: past 0.5009 s, so placed at the end point
    ExpectNear(bullet->transform().position(), end);
    EXPECT_TRUE(bullet->activeSelf());
    // Being at the end point is not yet a hit: health must stay untouched until the arrival frame.
    EXPECT_EQ(target->health, 1000);

    world->StepFrames(1);  // arrival one frame after the last placement
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(target->health, 970);
}

// Muzzle and target coincide, so the distance and the flight time are zero. The launch must still
// give a valid position, the end point at the curve's 1.2, and keep the hit for the following
// frame.
TEST_F(BulletTest, TargetAtTheMuzzleIsReachedAtOnceAndHitOneFrameLater) {
    TestSoldier* target = AddSoldier(Vector3(2.0f, 1.5f, 3.0f));
    Bullet* bullet = Take(ObjectPooler::RiffleBullet, Vector3(2.0f, 1.5f, 3.0f));
    bullet->SpawnBullet(Vector3(2.0f, 1.5f, 3.0f), target, 50.0f, 25, false);
    ExpectNear(bullet->transform().position(), Vector3(2.0f, 1.2f, 3.0f));
    EXPECT_EQ(target->health, 1000);
    world->StepFrames(1);
    EXPECT_FALSE(bullet->gameObject().activeSelf());
    EXPECT_EQ(target->health, 975);
}

// The bullet must cope with its target vanishing and must not pick a new one: the bystander stands
// only 0.2 m behind. The flight takes about 0.2 s, so 30 frames reach well past the arrival.
TEST_F(BulletTest, TargetDestroyedInFlightLeavesTheBulletToHide) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 10.0f));
    TestSoldier* bystander = AddSoldier(Vector3(0.0f, 0.0f, 10.2f));
    Bullet* bullet = Take(ObjectPooler::RiffleBullet, Vector3(0.0f, 1.5f, 0.0f));
    bullet->SpawnBullet(Vector3(0.0f, 1.5f, 0.0f), target, 50.0f, 25, true);
    engine::Destroy(&target->gameObject());
    world->StepFrames(30);
    EXPECT_FALSE(bullet->gameObject().activeSelf());
    EXPECT_EQ(bystander->health, 1000);
}

// Health is not clamped at zero: 20 - 20 = 0 is the death, and the late bullet takes it to -25.
// The death count must stay at 1, or whatever follows a death would run twice.
TEST_F(BulletTest, DeadTargetStillTakesTheHitButDoesNotDieTwice) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 5.0f), 20);
    target->Damaged(20);
    ASSERT_EQ(target->deaths, 1);
    Bullet* bullet = Take(ObjectPooler::RiffleBullet, Vector3(0.0f, 1.5f, 0.0f));
    bullet->SpawnBullet(Vector3(0.0f, 1.5f, 0.0f), target, 50.0f, 25, false);
    world->StepFrames(10);
    EXPECT_EQ(target->health, -25);
    EXPECT_EQ(target->deaths, 1);
}

// Twelve soldiers stand 30 degrees apart on a circle of radius 1. The shell lands on the first, so
// the farthest is 2 m away and within the 2.5 m radius; only the limit of ten hits spares the last
// two.
TEST_F(BulletTest, BurstAmongTwelveSoldiersHurtsTheFirstTenTheQueryReports) {
    const Vector3 spot(0.0f, 0.0f, 20.0f);
    for (int i = 0; i < 12; ++i) {
        const float angle = static_cast<float>(i) * 0.5236f;
        AddSoldier(spot + Vector3(std::cos(angle), 0.0f, std::sin(angle)));
    }
    Bullet* shell = Take(ObjectPooler::MortarBullet, Vector3(0.0f, 1.5f, 0.0f));
    shell->SpawnMortar(Vector3(0.0f, 1.5f, 0.0f), soldiers[0], 20.0f, 40, 2.5f, false, false);
    world->StepSeconds(2.0f);
    ASSERT_FALSE(shell->gameObject().activeSelf());
    int hurt = 0;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        hurt += soldiers[i]->health < 1000 ? 1 : 0;
        // The check by index relies on the query reporting soldiers in the order they were added.
        // If that order changes, this line fails while the total of ten below can still hold.
        EXPECT_EQ(soldiers[i]->health, i < 10 ? 960 : 1000);
    }
    EXPECT_EQ(hurt, 10);
}

// The burst is centred on the target at z 12: the neighbour at 1.5 m is inside the 2 m radius, the
// one at 4 m outside. The flight takes about 0.6 s, so 1.5 s covers it.
TEST_F(BulletTest, BurstHurtsEverySideAndSparesThoseOutsideItsRadius) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 12.0f));
    TestSoldier* near = AddSoldier(Vector3(1.5f, 0.0f, 12.0f));
    TestSoldier* far = AddSoldier(Vector3(4.0f, 0.0f, 12.0f));
    Bullet* shell = Take(ObjectPooler::MortarBullet, Vector3(0.0f, 1.5f, 0.0f));
    shell->SpawnMortar(Vector3(0.0f, 1.5f, 0.0f), target, 20.0f, 40, 2.0f, false, false);
    world->StepSeconds(1.5f);
    EXPECT_EQ(target->health, 960);
    EXPECT_EQ(near->health, 960);
    EXPECT_EQ(far->health, 1000);
}

TEST_F(BulletTest, ShellFacesAlongItsPathAndBurstsWithItsEffectJustAboveIt) {
    TestSoldier* target = AddSoldier(Vector3(3.0f, 0.0f, 15.0f));
    Bullet* shell = Take(ObjectPooler::MortarBullet, Vector3(0.0f, 1.5f, 0.0f));
    shell->SpawnMortar(Vector3(0.0f, 1.5f, 0.0f), target, 20.0f, 40, 2.5f, false, false);
    engine::Transform& node = shell->transform();
    Vector3 previous = node.position();
    int steps = 0;
    // The flight of about 0.77 s needs some 47 frames; the cap of 120 only keeps a shell that
    // never bursts from hanging the test.
    while (shell->gameObject().activeSelf() && steps < 120) {
        world->StepFrames(1);
        ++steps;
        // Leaving here keeps the last position seen in flight in previous, which the explosion's
        // place is compared with below.
        if (!shell->gameObject().activeSelf()) break;
        const Vector3 way = node.position() - previous;
        // A frame without movement has no direction, and normalizing a zero vector would give NaN.
        if (glm::length(way) > 1e-4f) {
            SCOPED_TRACE(steps);
            ExpectNear(node.forward(), glm::normalize(way), 1e-3f);
        }
        previous = node.position();
    }
    ASSERT_FALSE(shell->gameObject().activeSelf());
    engine::GameObject* boom = Copies(ObjectPooler::MortarExplosion)[0];
    EXPECT_TRUE(boom->activeSelf());
    ExpectNear(boom->transform().position(), previous + Vector3(0.0f, 0.25f, 0.0f));
    EXPECT_EQ(ActiveCopies(ObjectPooler::GrenadeExplosion), 0);
}

// Muzzle at 4 m and target at 3 m affect only the flight time, through the distance sqrt(1 + 256),
// about 16.03 m or 0.80 s at speed 20. The height in flight must match the curve alone.
TEST_F(BulletTest, ShellHeightComesFromTheCurveAloneNotFromTheEndsHeights) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 3.0f, 16.0f));  // on a rooftop
    const Vector3 muzzle(0.0f, 4.0f, 0.0f);
    Bullet* shell = Take(ObjectPooler::MortarBullet, muzzle);
    shell->SpawnMortar(muzzle, target, 20.0f, 40, 2.5f, false, false);
    const float flight = glm::length(Vector3(0.0f, 3.0f, 16.0f) - muzzle) / 20.0f;
    const engine::AnimationCurve arc = ArcCurve();
    for (int frame = 1; frame <= 40; ++frame) {
        world->StepFrames(1);
        // The added frame is the one the launch has already stepped. Forty frames reach p of about
        // 41 / 48.1 = 0.85, so the break and the clamp to 1 matter only if the flight is made
        // shorter.
        const float p = static_cast<float>(frame + 1) * kFrame / flight;
        if (p > 1.0f + kFrame / flight) break;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(shell->transform().position().y, arc.Evaluate(p), 1e-3f);
        EXPECT_NEAR(shell->transform().position().z, 16.0f * std::fmin(p, 1.0f), 1e-3f);
    }
}

TEST_F(BulletTest, GrenadeLiesForItsDelayThenBurstsWhereItLies) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 10.0f));
    Bullet* grenade = Take(ObjectPooler::GrenadeBullet, Vector3(0.0f, 1.5f, 0.0f));
    grenade->SpawnGrenade(Vector3(0.0f, 1.5f, 0.0f), target, 20.0f, 40, 1.35f, 1.0f, true, false);
    const float flight = glm::length(Vector3(0.0f, -1.5f, 10.0f)) / 20.0f;  // about 0.506 s
    engine::GameObject* marker = Copies("DangerZoneParticle")[0];
    auto* markerEmitter = marker->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(marker->activeSelf());
    EXPECT_FLOAT_EQ(markerEmitter->duration, flight);
    EXPECT_FLOAT_EQ(markerEmitter->startLifetime, flight);
    // The marker shows the burst's diameter: twice the radius of 1.35.
    EXPECT_FLOAT_EQ(markerEmitter->startSize, 2.7f);
    ExpectNear(marker->transform().position(), Vector3(0.0f, GlobalVar::PlaneYPosition, 10.0f));

    world->StepFrames(32);  // landed: placed at the end point, then the arrival step
    const Vector3 landed = grenade->transform().position();
    EXPECT_NEAR(landed.z, 10.0f, 1e-4f);
    EXPECT_FALSE(markerEmitter->isPlaying());  // the marker warned of the flight only
    EXPECT_TRUE(grenade->gameObject().activeSelf());
    // Unlike a shell, which turns along its path, the grenade lies unrotated once it has landed.
    EXPECT_EQ(grenade->transform().rotation(), engine::Identity());

    // The two waits bracket the one-second delay: after 0.9 s the grenade must still lie there,
    // and 0.2 s later it must have burst.
    world->StepSeconds(0.9f);
    EXPECT_EQ(target->health, 1000);
    ExpectNear(grenade->transform().position(), landed);
    EXPECT_EQ(ActiveCopies(ObjectPooler::GrenadeExplosion), 0);

    world->StepSeconds(0.2f);
    EXPECT_EQ(target->health, 960);
    EXPECT_FALSE(grenade->gameObject().activeSelf());
    engine::GameObject* boom = Copies(ObjectPooler::GrenadeExplosion)[0];
    EXPECT_TRUE(boom->activeSelf());
    ExpectNear(boom->transform().position(), landed + Vector3(0.0f, 0.25f, 0.0f));
}

// Bullets do not turn along their path as shells do. The flight lasts about 0.41 s, nearly 25
// frames, so the 20 checks fall within it.
TEST_F(BulletTest, BulletKeepsItsRotationInFlight) {
    TestSoldier* target = AddSoldier(Vector3(5.0f, 0.0f, 20.0f));
    Bullet* bullet = Take(ObjectPooler::RiffleBullet, Vector3(0.0f, 1.5f, 0.0f));
    bullet->SpawnBullet(Vector3(0.0f, 1.5f, 0.0f), target, 50.0f, 25, false);
    for (int frame = 0; frame < 20 && bullet->gameObject().activeSelf(); ++frame) {
        EXPECT_EQ(bullet->transform().rotation(), engine::Identity());
        world->StepFrames(1);
    }
}

// The second launch must end the first flight, or one shell would burst twice. The targets stand
// 20 m apart with a radius of 2, so damage to the first could only come from the old flight.
TEST_F(BulletTest, ALaunchOnACopyStillInFlightReplacesItsFirstFlight) {
    TestSoldier* first = AddSoldier(Vector3(-10.0f, 0.0f, 20.0f));
    TestSoldier* second = AddSoldier(Vector3(10.0f, 0.0f, 20.0f));
    Bullet* shell = Take(ObjectPooler::MortarBullet, Vector3(0.0f, 1.5f, 0.0f));
    shell->SpawnMortar(Vector3(0.0f, 1.5f, 0.0f), first, 20.0f, 40, 2.0f, false, false);
    world->StepFrames(20);
    shell->SpawnMortar(Vector3(0.0f, 1.5f, 0.0f), second, 20.0f, 40, 2.0f, false, false);
    world->StepSeconds(3.0f);
    EXPECT_EQ(first->health, 1000);
    EXPECT_EQ(second->health, 960);
    EXPECT_EQ(ActiveCopies(ObjectPooler::MortarExplosion), 1);
}

TEST_F(BulletTest, EnviromentBulletHurtsNobodyItPassesThrough) {
    TestSoldier* inTheWay = AddSoldier(Vector3(0.0f, 0.0f, 5.0f));
    PlayerHealth* player = AddPlayer(Vector3(0.0f, 0.0f, 10.0f));
    Bullet* bullet = OwnProjectile(BulletCurve());
    const Vector3 a(0.0f, 1.0f, 0.0f), b(0.0f, 1.0f, 10.0f);
    bullet->SpawnEnviromentBullet(a, b, 0.5f);
    EXPECT_TRUE(bullet->gameObject().activeSelf());
    // The launch has already moved it one frame: 1/60 of a second out of 0.5 is 1/30 of the way,
    // about 0.33 m along z. The height stays on the straight line between the points, whatever the
    // curve says.
    ExpectNear(bullet->transform().position(), a + (b - a) * (kFrame / 0.5f));
    world->StepFrames(30);
    ExpectNear(bullet->transform().position(), b);
    world->StepFrames(1);
    EXPECT_FALSE(bullet->gameObject().activeSelf());
    EXPECT_EQ(inTheWay->health, 1000);
    // The player stands right at the end point, so arriving there must not hurt either.
    EXPECT_EQ(player->health, 100);
}

TEST_F(BulletTest, EnviromentGrenadeAlwaysWarnsLiesOneSecondAndHurtsThePlayerOnce) {
    TestSoldier* near = AddSoldier(Vector3(0.5f, 0.0f, 8.0f));
    PlayerHealth* player = AddPlayer(Vector3(-0.5f, 0.0f, 8.0f));
    Bullet* grenade = OwnProjectile(ArcCurve());
    const Vector3 a(0.0f, 2.0f, 0.0f), b(0.0f, 0.0f, 8.0f);
    grenade->SpawnEnviromentGrenade(a, b, 1.0f, 2.0f, 30);
    EXPECT_EQ(ActiveCopies("DangerZoneParticle"), 1);
    auto* marker = Copies("DangerZoneParticle")[0]->GetComponent<engine::ParticleSystem>();
    EXPECT_FLOAT_EQ(marker->duration, 1.0f);
    EXPECT_FLOAT_EQ(marker->startSize, 4.0f);
    // Not placed at a: the path's first step places it on the curve.
    EXPECT_NEAR(grenade->transform().position().y, ArcCurve().Evaluate(kFrame), 1e-4f);

    world->StepSeconds(1.9f);  // flight of 1 s, then lying
    EXPECT_TRUE(grenade->gameObject().activeSelf());
    EXPECT_EQ(player->health, 100);
    // One second of flight and one of lying end at about 2 s, between the checks at 1.9 s and 2.1
    // s.
    world->StepSeconds(0.2f);
    EXPECT_FALSE(grenade->gameObject().activeSelf());
    EXPECT_EQ(near->health, 970);
    EXPECT_EQ(player->health, 70);
    // A further second shows that the burst is not repeated: a second one would leave 40.
    world->StepSeconds(1.0f);
    EXPECT_EQ(player->health, 70);
}

TEST_F(BulletTest, EnviromentShellBurstsOnLandingAndHurtsThePlayer) {
    PlayerHealth* player = AddPlayer(Vector3(1.0f, 0.0f, 8.0f));
    Bullet* shell = OwnProjectile(ArcCurve());
    shell->SpawnEnviromentMortar(Vector3(0.0f, 2.0f, 0.0f), Vector3(0.0f, 0.0f, 8.0f), 1.0f, 2.0f, 30);
    EXPECT_EQ(ActiveCopies("DangerZoneParticle"), 1);
    world->StepSeconds(1.0f);
    EXPECT_EQ(player->health, 100);
    // After 60 frames plus the launch step the shell is only being placed at its end; these two
    // frames leave room for the arrival step and for rounding in the clock.
    world->StepFrames(2);
    EXPECT_FALSE(shell->gameObject().activeSelf());
    EXPECT_EQ(player->health, 70);
    EXPECT_EQ(ActiveCopies(ObjectPooler::MortarExplosion), 1);
}

// Switching the object off must cancel the flight itself, not just hide it. The flight needs about
// 0.5 s, so after 2 s a surviving one would have shown damage or an explosion.
TEST_F(BulletTest, DeactivatingAProjectileEndsItsFlightWithoutAHit) {
    TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 10.0f));
    Bullet* shell = Take(ObjectPooler::MortarBullet, Vector3(0.0f, 1.5f, 0.0f));
    shell->SpawnMortar(Vector3(0.0f, 1.5f, 0.0f), target, 20.0f, 40, 2.0f, false, false);
    world->StepFrames(5);
    shell->gameObject().SetActive(false);
    world->StepSeconds(2.0f);
    EXPECT_EQ(target->health, 1000);
    EXPECT_EQ(ActiveCopies(ObjectPooler::MortarExplosion), 0);
}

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
        // Each case gets its own target, because those of earlier cases stay on the same spot and
        // are caught by the later grenade bursts.
        TestSoldier* target = AddSoldier(Vector3(0.0f, 0.0f, 25.0f));
        const int healthBefore = target->health;
        Bullet* bullet = Take(ObjectPooler::RiffleBullet, Vector3(0.0f, 1.5f, 0.0f));
        bullet->SpawnBullet(Vector3(0.0f, 1.5f, 0.0f), target, 50.0f, 10, false);
        int frame = 0;
        bool placedAtEnd = false;
        while (bullet->gameObject().activeSelf() && frame < 400) {
            const float dt = c.frames[frame++ % 4];
            // Taken before the step, so the check below concerns the frame after the placement and
            // not the placing frame itself.
            const bool wasAtEnd = placedAtEnd;
            world->StepFrames(1, dt);
            if (wasAtEnd) {
                // The step after the last placement is the hit.
                EXPECT_FALSE(bullet->gameObject().activeSelf());
                break;
            }
            // A bullet not yet seen at its end point must still be active, so a long frame of 1/3
            // s cannot skip the placement and hit at once.
            EXPECT_TRUE(bullet->gameObject().activeSelf());
            // Only a clock past the flight time puts it exactly on the end point.
            placedAtEnd = glm::distance(bullet->transform().position(), Vector3(0.0f, 1.2f, 25.0f)) < 1e-4f;
        }
        EXPECT_FALSE(bullet->gameObject().activeSelf());
        EXPECT_EQ(target->health, healthBefore - 10);

        Bullet* grenade = Take(ObjectPooler::GrenadeBullet, Vector3(0.0f, 1.5f, 0.0f));
        grenade->SpawnGrenade(Vector3(0.0f, 1.5f, 0.0f), target, 20.0f, 40, 1.35f, 1.0f, false, false);
        const float grenadeFlight = glm::length(Vector3(0.0f, -1.5f, 25.0f)) / 20.0f;
        float lived = 0.0f;
        frame = 0;
        while (grenade->gameObject().activeSelf() && lived < 10.0f) {
            const float dt = c.frames[frame++ % 4];
            world->StepFrames(1, dt);
            lived += dt;
        }
        EXPECT_FALSE(grenade->gameObject().activeSelf());
        // Only a lower bound fits all cases, since long frames overshoot both the flight of about
        // 1.25 s and the 1 s delay.
        EXPECT_GE(lived, grenadeFlight + 1.0f - 1e-4f) << "it lies its whole delay";
        // 10 from the bullet and 40 from the grenade, both on this case's target.
        EXPECT_EQ(target->health, healthBefore - 50);
    }
}

}  // namespace
}  // namespace outpost::testing
