// A level's scripted fire sources: their timing, their shots, and how the level's end silences them.
#include <algorithm>
#include <vector>

#include "combat_test_support.h"
#include "core/level_data.h"

namespace outpost::testing {
namespace {

using engine::Vector3;

struct Source {
    BulletEnviroment* env = nullptr;
    engine::Ref<BulletEnviroment> handle;  // empty once the test has destroyed it
    const ProjectileSystem* projectiles = nullptr;
    Shot shot() const { return {projectiles, handle ? handle->projectilePlace() : -1}; }
    engine::Transform* from = nullptr;
    engine::Transform* to = nullptr;
    std::vector<double> shots;  // game times at which the projectile was seen launched
    bool wasActive = false;
};

class BulletEnviromentTest : public CombatTest {
  protected:
    void SetUp() override { BuildPool(); }

    // A source firing `type` from `from` to `to`, under `parent` (the scene's top level when none).
    // Made in one build scope, as a level template is.
    Source& AddSource(WeaponType type, float recharge, float timeFly, Vector3 from, Vector3 to,
                      engine::Transform* parent = nullptr) {
        world->BeginBuild();
        auto source = std::make_unique<Source>();
        engine::GameObject* o = world->CreateGameObject("Source" + std::to_string(sources.size()), parent);
        source->from = &world->CreateGameObject("From", &o->transform())->transform();
        source->from->setPosition(from);
        source->to = &world->CreateGameObject("To", &o->transform())->transform();
        source->to->setPosition(to);
        source->env = o->AddComponent<BulletEnviroment>();
        source->env->weaponType = type;
        source->env->recharge = recharge;
        source->env->timeFly = timeFly;
        source->env->radius = 2.0f;
        source->env->damage = 30;
        source->env->points = {source->from, source->to};
        source->env->restPosition = from;
        source->projectiles = projectiles;
        source->handle = source->env;
        world->EndBuild();
        sources.push_back(std::move(source));
        return *sources.back();
    }

    // A level's root with its data and the group of fire sources it switches off on completion.
    engine::Transform* AddLevelFireGroup() {
        // The group must exist before the sources, since they are switched off by being its
        // children. Pass the returned transform to AddSource as the parent.
        world->BeginBuild();
        engine::GameObject* level = world->CreateGameObject("Level");
        auto* data = level->AddComponent<LevelData>();
        data->bulletEnv = world->CreateGameObject("BulletEnviroment", &level->transform());
        world->EndBuild();
        return &data->bulletEnv->transform();
    }

    // Steps frame by frame, noting each launch of every source's projectile.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            world->StepFrames(1);
            for (auto& s : sources) {
                const bool active = s->shot().flying();
                if (active && !s->wasActive) s->shots.push_back(world->time());
                s->wasActive = active;
            }
        }
    }
    // Steps until the source's next launch has been seen (at most `limit` seconds).
    void RunUntilShot(Source& s, float limit) {
        const std::size_t before = s.shots.size();
        for (float t = 0.0f; t < limit && s.shots.size() == before; t += kFrame) Run(kFrame);
    }

    // Held by pointer so that the references AddSource returns stay valid when the vector grows.
    std::vector<std::unique_ptr<Source>> sources;
};

TEST_F(BulletEnviromentTest, RechargeFourFiresFirstWithinFourSecondsThenEveryFour) {
    for (int i = 0; i < 6; ++i)
        AddSource(WeaponType::Riffle, 4.0f, 0.5f, Vector3(-10.0f, 1.0f, 30.0f + i), Vector3(10.0f, 1.0f, 30.0f + i));
    // The latest possible first shot is at 4 s, followed by 8, 12 and 16 s, so 17 s are enough for
    // the four shots demanded below.
    Run(17.0f);
    std::vector<double> firsts;
    for (auto& s : sources) {
        SCOPED_TRACE(s->env->gameObject().name());
        ASSERT_GE(s->shots.size(), 4u);
        EXPECT_GE(s->shots[0], 0.0);
        EXPECT_LE(s->shots[0], 4.0 + 2.0 * kFrame);
        // Shots are seen at whole frames, so an interval may be off by one frame from the exact 4
        // s.
        for (std::size_t k = 1; k < s->shots.size(); ++k)
            EXPECT_NEAR(s->shots[k] - s->shots[k - 1], 4.0, kFrame + 1e-4);
        firsts.push_back(s->shots[0]);
    }
    // Each source draws its own first delay, so they do not all fire in step.
    std::sort(firsts.begin(), firsts.end());
    // A tenth of a second is six frames, more than frame rounding could put between sources that
    // shared one delay.
    EXPECT_GT(firsts.back() - firsts.front(), 0.1);
}

TEST_F(BulletEnviromentTest, MachineGunSourceNeverFiresThoughItsScheduleRuns) {
    Source& s = AddSource(WeaponType::MachineGun, 1.0f, 0.5f, Vector3(0.0f, 1.0f, 30.0f), Vector3(5.0f, 1.0f, 30.0f));
    engine::LogCapture log;
    Run(10.0f);
    EXPECT_TRUE(s.env->IsInvoking(BulletEnviroment::SpawnBulletMethod));
    EXPECT_TRUE(s.shots.empty());
    EXPECT_FALSE(s.shot().flying());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(BulletEnviromentTest, RiffleSourceTracesAlongItsMarkersAndHurtsNobody) {
    TestSoldier* inTheWay = AddSoldier(Vector3(0.0f, 0.0f, 30.0f));
    PlayerHealth* player = AddPlayer(Vector3(5.0f, 0.0f, 30.0f));
    Source& s = AddSource(WeaponType::Riffle, 3.0f, 0.5f, Vector3(-5.0f, 1.0f, 30.0f), Vector3(5.0f, 1.0f, 30.0f));
    RunUntilShot(s, 4.0f);
    ASSERT_EQ(s.shots.size(), 1u);
    const Vector3 p = s.shot().position();
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);  // straight between the markers, not on its curve
    EXPECT_GT(p.x, -5.0f);
    Run(1.0f);
    EXPECT_FALSE(s.shot().flying());
    EXPECT_EQ(inTheWay->health, 1000);
    EXPECT_EQ(player->health, 100);
}

TEST_F(BulletEnviromentTest, GrenadeSourceWarnsAtTheMarkersSpotNowAndBurstsThereASecondAfterLanding) {
    TestSoldier* near = AddSoldier(Vector3(9.0f, 0.0f, 28.0f));
    TestSoldier* far = AddSoldier(Vector3(14.0f, 0.0f, 28.0f));
    PlayerHealth* player = AddPlayer(Vector3(10.0f, 0.0f, 29.0f));
    Source& s = AddSource(WeaponType::Grenade, 10.0f, 1.5f, Vector3(0.0f, 2.0f, 40.0f), Vector3(0.0f, 0.0f, 30.0f));
    s.to->setPosition(Vector3(10.0f, 0.0f, 28.0f));  // the marker moved before the shot: where it is now counts
    RunUntilShot(s, 11.0f);
    ASSERT_EQ(s.shots.size(), 1u);
    ASSERT_EQ(ActiveCopies("DangerZoneParticle"), 1);
    engine::GameObject* marker = Copies("DangerZoneParticle")[0];
    auto* emitter = marker->GetComponent<engine::ParticleSystem>();
    EXPECT_FLOAT_EQ(emitter->duration, 1.5f);
    EXPECT_FLOAT_EQ(emitter->startSize, 4.0f);
    EXPECT_NEAR(marker->transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(marker->transform().position().z, 28.0f, 1e-4f);

    Run(2.4f);  // 1.5 s of flight and most of the second on the ground
    EXPECT_TRUE(s.shot().flying());
    EXPECT_EQ(near->health, 1000);
    EXPECT_EQ(player->health, 100);
    Run(0.2f);
    EXPECT_FALSE(s.shot().flying());
    EXPECT_EQ(near->health, 970);
    EXPECT_EQ(far->health, 1000);
    EXPECT_EQ(player->health, 70);
    EXPECT_EQ(ActiveCopies(ObjectPooler::GrenadeExplosion), 1);
}

TEST_F(BulletEnviromentTest, MortarSourceBurstsOnLandingAndHurtsThePlayer) {
    PlayerHealth* player = AddPlayer(Vector3(0.0f, 0.0f, 29.0f));
    Source& s = AddSource(WeaponType::Mortar, 10.0f, 1.0f, Vector3(0.0f, 2.0f, 40.0f), Vector3(0.0f, 0.0f, 30.0f));
    RunUntilShot(s, 11.0f);
    ASSERT_EQ(s.shots.size(), 1u);
    EXPECT_EQ(ActiveCopies("DangerZoneParticle"), 1);
    Run(1.1f);
    EXPECT_FALSE(s.shot().flying());
    EXPECT_EQ(player->health, 70);
    EXPECT_EQ(ActiveCopies(ObjectPooler::MortarExplosion), 1);
}

TEST_F(BulletEnviromentTest, CompletingTheLevelSilencesEverySourceAtOnce) {
    engine::Transform* group = AddLevelFireGroup();
    Source& tracer =
        AddSource(WeaponType::Riffle, 2.0f, 0.5f, Vector3(-5.0f, 1.0f, 30.0f), Vector3(5.0f, 1.0f, 30.0f), group);
    Source& grenades =
        AddSource(WeaponType::Grenade, 2.5f, 0.5f, Vector3(0.0f, 2.0f, 40.0f), Vector3(0.0f, 0.0f, 32.0f), group);
    Source& shells =
        AddSource(WeaponType::Mortar, 3.0f, 0.5f, Vector3(0.0f, 2.0f, 40.0f), Vector3(3.0f, 0.0f, 32.0f), group);
    Run(4.0f);
    for (Source* s : {&tracer, &grenades, &shells}) ASSERT_FALSE(s->shots.empty());

    GlobalEventManager::LevelComplete();
    for (Source* s : {&tracer, &grenades, &shells}) {
        EXPECT_FALSE(s->env->IsInvoking(BulletEnviroment::SpawnBulletMethod));
        s->shots.clear();
    }
    Run(12.0f);
    for (Source* s : {&tracer, &grenades, &shells}) EXPECT_TRUE(s->shots.empty());
}

// A source's projectile belongs to it: switched off with the level's fire group, its shot in flight
// ends too, while a shell a soldier fired in the same frame still lands.
TEST_F(BulletEnviromentTest, AShotInFlightAtTheLevelsEndEndsWithItsSourceWhileASoldiersShellLands) {
    engine::Transform* group = AddLevelFireGroup();
    TestSoldier* underSoldiersShell = AddSoldier(Vector3(0.0f, 0.0f, 30.0f));
    TestSoldier* underSource = AddSoldier(Vector3(20.0f, 0.0f, 30.0f));
    Source& source =
        AddSource(WeaponType::Mortar, 100.0f, 1.0f, Vector3(20.0f, 2.0f, 40.0f), Vector3(20.0f, 0.0f, 30.0f), group);
    Run(kFrame);
    // Both fire in the very frame the level is completed.
    source.env->SpawnBullet();
    projectiles->SpawnMortar(WeaponKindOf(WeaponType::Mortar), Vector3(0.0f, 2.0f, 40.0f), underSoldiersShell, 10.0f,
                             30, 2.0f, false, false);
    ASSERT_TRUE(source.shot().flying());

    GlobalEventManager::LevelComplete();
    EXPECT_FALSE(source.shot().flying());
    Run(1.5f);
    EXPECT_EQ(underSoldiersShell->health, 970);
    EXPECT_EQ(underSource->health, 1000);
}

TEST_F(BulletEnviromentTest, ASourceSwitchedOffAndOnAgainStaysSilent) {
    Source& s = AddSource(WeaponType::Riffle, 1.0f, 0.5f, Vector3(-5.0f, 1.0f, 30.0f), Vector3(5.0f, 1.0f, 30.0f));
    Run(0.1f);
    s.env->gameObject().SetActive(false);
    // Switching off cancels the repeating call and switching on does not schedule it anew, so a
    // source that should fire again cannot be revived this way.
    s.env->gameObject().SetActive(true);
    Run(5.0f);
    EXPECT_TRUE(s.shots.empty());
    EXPECT_FALSE(s.env->IsInvoking(BulletEnviroment::SpawnBulletMethod));
}

TEST_F(BulletEnviromentTest, ADestroyedSourceFiresNoMore) {
    Source& s = AddSource(WeaponType::Riffle, 1.0f, 0.5f, Vector3(-5.0f, 1.0f, 30.0f), Vector3(5.0f, 1.0f, 30.0f));
    Run(0.1f);
    // The projectile is a separate top-level object and outlives its source, so Run can go on
    // reading it. The env pointer must not be used after this.
    engine::Destroy(&s.env->gameObject());
    Run(5.0f);
    EXPECT_TRUE(s.shots.empty());
}

TEST_F(BulletEnviromentTest, ASourceWithoutItsSecondMarkerSkipsEachShotWithAWarning) {
    Source& s = AddSource(WeaponType::Mortar, 1.0f, 0.5f, Vector3(0.0f, 2.0f, 40.0f), Vector3(0.0f, 0.0f, 30.0f));
    s.env->points.resize(1);
    engine::LogCapture log;
    Run(2.5f);
    EXPECT_TRUE(s.shots.empty());
    EXPECT_GE(log.CountOf("BulletEnviroment 'Source0' needs two markers and its own projectile; the shot is skipped"),
              2u);
}

}  // namespace
}  // namespace outpost::testing
