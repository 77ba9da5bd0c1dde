// Whole runs of the game without a window, watched frame by frame: the test player wins a level
// and captures the flag; a player who stays under fire dies and the same level comes back; the
// starting riflemen walk around obstacles to their posts and fight, and a fallen ally is carried
// to the hospital and comes back healed. One run goes through the game executable as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "buildings/hospital.h"
#include "content/content_registry.h"
#include "session/game_session.h"
#include "session/run_summary.h"
#include "scene/scene_builder.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "core/object_pooler.h"
#include "core/save_manager.h"
#include "capture/fucking_flag.h"
#include "platform/time.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "player/player_health.h"
#include "units/allied_soldier.h"
#include "units/enemy_soldier.h"
#include "units/units_manager.h"
#include "scene/game_registry.h"

namespace outpost::app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kShipped = fs::path(OUTPOST_SOURCE_DIR) / "content";
constexpr double kFrame = 1.0 / 60.0;

Json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return Json::parse(in);
}

class BattleRun : public ::testing::Test {
  protected:
    fs::path root = fs::temp_directory_path() / ("outpost-battle-run-" + std::to_string(::getpid()));
    fs::path dataDir = root / "data";
    fs::path contentDir = root / "content";

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(dataDir);
        fs::copy(kShipped, contentDir, fs::copy_options::recursive);
    }
    void TearDown() override {
        session.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The shipped base with one level of the test's own, and game.json changed by `base`.
    void UseLevel(const Json& level, const std::function<void(Json&)>& base = {}) {
        Json game = ReadJson(contentDir / "game.json");
        game["levels"] = {"test-level.json"};
        if (base) base(game);
        std::ofstream(contentDir / "game.json") << game.dump(2);
        std::ofstream(contentDir / "levels" / "test-level.json") << level.dump(2);
    }

    void Start(std::uint64_t seed, const fs::path& content) {
        session::SessionOptions o;
        o.seed = seed;
        o.dataDir = dataDir.string();
        o.contentDir = content.string();
        std::vector<content::ContentError> errors;
        session = session::GameSession::Create(o, scene::GameRows(), errors);
        ASSERT_TRUE(session) << (errors.empty() ? std::string("no session") : errors[0].ToString());
    }

    // Steps frame by frame until `done` holds or `seconds` of play have passed; true when it held.
    bool StepUntil(double seconds, const std::function<bool()>& done, const std::function<void()>& eachFrame = {}) {
        const double end = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < end) {
            session->StepSeconds(kFrame);
            if (eachFrame) eachFrame();
            if (done()) return true;
        }
        return false;
    }

    std::unique_ptr<session::GameSession> session;
};

// ---- (1) the test player wins a level --------------------------------------------------------

TEST_F(BattleRun, TheTestPlayerWinsTheFirstLevelCapturesTheFlagAndTheNextLevelStartsFromTheSave) {
    Start(1, kShipped);
    session->SetAutoPlay();
    scene::SceneContext& scene = session->scene();
    FuckingFlag& flag = *scene.flag;

    int completes = 0, generations = 0;
    double completedAt = -1, lostControlAt = -1, nextLevelAt = -1;
    GlobalEventManager::OnLevelComplete.AddListener(&flag, [&] {
        ++completes;
        completedAt = engine::Time::timeAsDouble();
    });
    GlobalEventManager::OnLevelRestart.AddListener(&flag, [&] {
        if (++generations == 2) nextLevelAt = engine::Time::timeAsDouble();
    });
    ASSERT_TRUE(StepUntil(
        9.0 * 60.0, [&] { return nextLevelAt >= 0; },
        [&] {
            // Control goes at the touch of the open win zone, while the zone is still shown.
            if (completedAt >= 0 && lostControlAt < 0 && !scene.player->canControl && flag.winParent->activeSelf())
                lostControlAt = engine::Time::timeAsDouble();
        }))
        << session->Summary().ToLine();

    // Won within 2 to 8 minutes of its generation, flag captured, the next level built about 9 s
    // after the touch, and the save file holding the advanced index.
    EXPECT_EQ(completes, 1);
    EXPECT_GE(completedAt, 120.0);
    EXPECT_LE(completedAt, 8 * 60.0);
    ASSERT_GE(lostControlAt, completedAt);
    EXPECT_NEAR(nextLevelAt - lostControlAt, 9.0, 0.2);
    EXPECT_EQ(GlobalVar::level, 1);
    EXPECT_EQ(SaveManager::LoadGameData().lvl, 1);
    EXPECT_FALSE(flag.winParent->activeSelf());
    // The second level's own enemies, all standing.
    ASSERT_TRUE(UnitsManager::instance);
    EXPECT_EQ(UnitsManager::instance->liveEnemySoldiers.size(), session->content().levels[1].enemies.size());
    const session::RunSummary summary = session->Summary();
    ASSERT_EQ(summary.wins.size(), 1u);
    EXPECT_EQ(summary.wins[0].first, 0);
    EXPECT_EQ(summary.level, 1);
    EXPECT_EQ(summary.deaths, 0);
}

// ---- (2) death under fire ---------------------------------------------------------------------

// A small level: a few enemies (one weak enough to fall at once) and a mortar source shelling the
// player's spawn point hard and often.
Json ShelledLevel() {
    Json l = ReadJson(kShipped / "levels" / "01-first-line.json");
    l["name"] = "Shelled";
    l["enemies"] = Json::array({
        {{"class", "Soldier"}, {"position", {0, 0, 41}}, {"health", 4}},
        {{"class", "Soldier"}, {"position", {-4, 0, 41}}, {"health", 5000}},
        {{"class", "Grenadier"}, {"position", {4, 0, 48}}, {"health", 5000}},
        {{"class", "MortarGunner"}, {"position", {0, 0, 54}}, {"health", 5000}},
    });
    l["fireSources"] = Json::array({{{"weapon", "Mortar"},
                                     {"from", {0, 0.5, 40}},
                                     {"to", {0, 0, 22.5}},
                                     {"recharge", 1.6},
                                     {"timeFly", 1.0},
                                     {"radius", 2.5},
                                     {"damage", 110}}});
    return l;
}

TEST_F(BattleRun, APlayerWhoStaysInADangerZoneDiesAndTheSameLevelIsBuiltAgainThreeSecondsLaterWithEveryEnemy) {
    UseLevel(ShelledLevel());
    Start(3, contentDir);
    session->SetInputTimeline({});  // the player never moves from his spawn, where the shells land
    scene::SceneContext& scene = session->scene();
    PlayerHealth& health = *scene.player->playerHealth;

    double diedAt = -1, rebuiltAt = -1;
    std::size_t enemiesBeforeDeath = 0, enemiesAtStart = 0;
    LevelData* firstCopy = nullptr;
    GlobalEventManager::OnPlayerDead.AddListener(scene.player.get(), [&] {
        diedAt = engine::Time::timeAsDouble();
        enemiesBeforeDeath = UnitsManager::instance->liveEnemySoldiers.size();
    });
    GlobalEventManager::OnLevelRestart.AddListener(scene.player.get(), [&] {
        if (diedAt >= 0 && rebuiltAt < 0) rebuiltAt = engine::Time::timeAsDouble();
    });
    bool sawMarker = false;
    ASSERT_TRUE(StepUntil(
        40.0, [&] { return rebuiltAt >= 0; },
        [&] {
            if (!firstCopy && scene.levelManager->levelData) {
                firstCopy = scene.levelManager->levelData.get();
                enemiesAtStart = UnitsManager::instance->liveEnemySoldiers.size();
            }
            if (auto* pooler = scene.pooler.get()) {
                const PoolQueue& q = pooler->poolDictionary.at(pooler->DangerZoneParticle);
                for (std::size_t i = 0; i < q.size(); ++i)
                    if (q.At(i)->activeSelf() && std::hypot(q.At(i)->transform().position().x,
                                                            q.At(i)->transform().position().z - 22.5f) < 0.01f)
                        sawMarker = true;
            }
        }))
        << session->Summary().ToLine();

    EXPECT_TRUE(sawMarker) << "no danger-zone marker where the shells fall";
    EXPECT_EQ(health.health, health.maxHealth) << "the rebuilt level gives the player full health";
    EXPECT_NEAR(rebuiltAt - diedAt, 3.0, 2.5 * kFrame);
    EXPECT_EQ(GlobalVar::level, 0);
    EXPECT_EQ(enemiesAtStart, 4u);
    EXPECT_LT(enemiesBeforeDeath, 4u) << "the weak enemy should have fallen before the player";
    // A fresh copy of the template: every enemy back, at full health, in the new copy.
    ASSERT_TRUE(scene.levelManager->levelData);
    EXPECT_NE(scene.levelManager->levelData.get(), firstCopy);
    EXPECT_EQ(UnitsManager::instance->liveEnemySoldiers.size(), 4u);
    for (const auto& e : UnitsManager::instance->liveEnemySoldiers) {
        ASSERT_TRUE(e);
        EXPECT_FALSE(e->IsDead());
        EXPECT_EQ(e->health, e->maxHealth);
    }
    EXPECT_EQ(session->Summary().deaths, 1);
}

// ---- (3) the battle -------------------------------------------------------------------------

// Five battle positions, each with a crate straight between it and the spot 1.5 behind it where a
// starting rifleman is put: each has to walk around his crate. Two weak enemies fall soon; two
// strong ones keep shooting until an ally falls. The hospital costs a single token.
Json CrateLevel() {
    Json l = ReadJson(kShipped / "levels" / "01-first-line.json");
    l["name"] = "Crates";
    Json positions = Json::array(), obstacles = Json::array();
    for (int x : {-8, -4, 0, 4, 8}) {
        positions.push_back({x, 0, 28.2});
        obstacles.push_back({{"model", "crate"}, {"center", {x, 0.5, 27.45}}, {"size", {1.4, 1.0, 0.3}}});
    }
    l["soldierPositions"] = positions;
    l["mortarPositions"] = Json::array();
    l["obstacles"] = obstacles;
    l["enemies"] = Json::array({
        {{"class", "Soldier"}, {"position", {-3, 0, 40}}, {"health", 60}},
        {{"class", "Soldier"}, {"position", {3, 0, 40}}, {"health", 60}},
        {{"class", "Grenadier"}, {"position", {-2, 0, 46}}, {"health", 20000}},
        {{"class", "MortarGunner"}, {"position", {2, 0, 52}}, {"health", 20000}},
        {{"class", "Soldier"}, {"position", {0, 0, 44}}, {"weapon", "MachineGun"}, {"health", 20000}},
    });
    l.erase("fireSources");
    return l;
}

TEST_F(BattleRun, StartingRiflemenWalkAroundCratesAndFightAndAFallenAllyIsCarriedToTheHospitalAndHealed) {
    UseLevel(CrateLevel(), [](Json& game) {
        for (Json& b : game["buildings"])
            if (b["id"] == "hospital") b["buyZone"]["price"] = 1;
    });
    Start(5, contentDir);
    session->SetAutoPlay();
    scene::SceneContext& scene = session->scene();
    auto* hospital = dynamic_cast<Hospital*>(scene.buildings[1].get());
    ASSERT_TRUE(hospital);
    session->StepSeconds(kFrame);
    UnitsManager& units = *UnitsManager::instance;
    ASSERT_GE(units.alliedSoldiers.size(), 5u);

    // The starters: where each began, how far he strayed sideways, and when he reached his post.
    struct Walk {
        engine::Vector3 start{0.0f};
        float sideways = 0.0f;
        double arrived = -1;
    };
    std::vector<Walk> walks(5);
    for (int i = 0; i < 5; ++i) walks[i].start = units.alliedSoldiers[i]->transform().position();
    int enemyDeaths = 0, fallen = 0, carried = 0, delivered = 0, healedBack = 0;
    std::size_t healedSeen = 0;
    std::vector<double> spawnsAfterDelivery;
    const std::size_t enemiesAtStart = units.liveEnemySoldiers.size();
    std::size_t lastSick = 0;
    int lastBodies = 0;
    auto watch = [&] {
        for (int i = 0; i < 5; ++i) {
            AlliedSoldier& a = *units.alliedSoldiers[i];
            Walk& w = walks[i];
            if (w.arrived < 0) {
                w.sideways = std::max(w.sideways, std::fabs(a.transform().position().x - w.start.x));
                if (a.state == SoldierState::Combat) w.arrived = engine::Time::timeAsDouble();
            }
        }
        enemyDeaths = static_cast<int>(enemiesAtStart - units.liveEnemySoldiers.size());
        int down = 0;
        for (const auto& a : units.alliedSoldiers)
            if (a && a->IsShow() && a->IsDead()) ++down;
        fallen = std::max(fallen, down);
        if (scene.player->bodies > lastBodies) ++carried;
        lastBodies = scene.player->bodies;
        if (hospital->sicksSoldiers.size() > lastSick) ++delivered;
        // A healed soldier: in play again, standing, with fresh health, after a delivery.
        if (hospital->sicksSoldiers.size() < lastSick) {
            ++healedSeen;
            spawnsAfterDelivery.push_back(engine::Time::timeAsDouble());
        }
        lastSick = hospital->sicksSoldiers.size();
        if (healedSeen > 0) {
            int standing = 0;
            for (const auto& a : units.alliedSoldiers)
                if (a && a->IsShow() && !a->IsDead() && a->isGod) ++standing;
            healedBack = std::max(healedBack, standing);
        }
    };
    ASSERT_TRUE(StepUntil(
        240.0, [&] { return healedBack > 0 && enemyDeaths >= 2; }, watch))
        << session->Summary().ToLine() << " fallen=" << fallen << " carried=" << carried << " delivered=" << delivered;

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("starting rifleman " + std::to_string(i));
        EXPECT_GT(walks[i].arrived, 0.0) << "never reached his post";
        EXPECT_GT(walks[i].sideways, 0.5f) << "walked through his crate instead of around it";
        EXPECT_NEAR(walks[i].start.z, 28.2f - 1.5f, 0.01f);
    }
    EXPECT_GE(enemyDeaths, 2);
    EXPECT_GE(fallen, 1);
    EXPECT_GE(carried, 1);
    EXPECT_GE(delivered, 1);
    EXPECT_TRUE(hospital->isOpen);
    EXPECT_GE(healedBack, 1) << "no healed soldier came back into play";
}

// ---- The executable --------------------------------------------------------------------------

std::string RunGame(const std::string& args) {
    const std::string command = std::string(OUTPOST_BINARY) + " " + args + " 2>&1";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    return out;
}

TEST_F(BattleRun, TheExecutableWithAutoplayReportsTheWinAndTheNextLevel) {
    const std::string out = RunGame("--headless --seconds 240 --seed 2 --autoplay --data-dir " + dataDir.string());
    EXPECT_NE(out.find(" level=1 "), std::string::npos) << out;
    EXPECT_NE(out.find(" wins=1 win_times=0:"), std::string::npos) << out;
    EXPECT_NE(out.find(" deaths=0 "), std::string::npos) << out;
    EXPECT_NE(out.find(" activity="), std::string::npos) << out;
}

TEST_F(BattleRun, TheExecutableRefusesAutoplayWithAnInputTimelineAndALevelPastTheLast) {
    EXPECT_NE(RunGame("--headless --seconds 1 --autoplay --input x.json").find("cannot be used together"),
              std::string::npos);
    EXPECT_NE(RunGame("--headless --seconds 1 --level 99 --data-dir " + dataDir.string()).find("past the last level"),
              std::string::npos);
}

}  // namespace
}  // namespace outpost::app
