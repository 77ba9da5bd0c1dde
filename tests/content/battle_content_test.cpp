// The battle's content: the shipped files load, the campaign rises in difficulty, and each fault a
// designer can make in the soldier, weapon, projectile, flag, fire-source and placement parts is
// refused with the file, the JSON path and what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "scene/battle_builder.h"
#include "content/content_loader.h"
#include "content/content_registry.h"
#include "session/game_session.h"
#include "core/game_types.h"
#include "core/object_pooler.h"
#include "support/content_copy.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"
#include "support/case_printing.h"
#include "scene/game_registry.h"

namespace outpost::content {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A path and not a string, since the tests hand it on as a string only where the loader or the
// session options need one.
const fs::path kShipped = fs::path(OUTPOST_SOURCE_DIR) / "content";

using ContentCopy = outpost::testing::ContentCopy;

// Joins the errors into one text with a line for each, for failure messages; an empty list gives
// an empty text.
std::string Report(const std::vector<ContentError>& errors) {
    std::string s;
    for (const auto& e : errors) s += e.ToString() + "\n";
    return s;
}

TEST(ShippedBattleContent, LoadsWithoutFaults) {
    // The loader checks the files against the rows the game registers in code, so the test passes
    // the same rows as the game does.
    LoadResult r = LoadContent(kShipped.string(), scene::GameRows());
    ASSERT_TRUE(r.ok()) << Report(r.errors);
    // Equal sizes are asserted first, because the next line reads both lists by the same index.
    ASSERT_EQ(r.content.weapons.size(), kWeaponTypes.size());
    // The position in the list has to match the order of kWeaponTypes, not just the set of types.
    for (std::size_t i = 0; i < kWeaponTypes.size(); ++i) EXPECT_EQ(r.content.weapons[i].type, kWeaponTypes[i]);
}

// What makes a level harder: more enemies and more health to shoot through, more machine guns,
// grenadiers and mortar gunners, and more scripted fire.
struct Difficulty {
    // Everything starts at 0, so a default Difficulty is no harder than any level and can serve as
    // the one before the first.
    int enemies = 0, heavy = 0, fire = 0;
    long health = 0;
};

// Sums up one level from its enemy list and its fire sources, as plain counts that can be compared
// between levels.
Difficulty Measure(const LevelContent& l) {
    Difficulty d;
    d.enemies = static_cast<int>(l.enemies.size());
    for (const EnemyContent& e : l.enemies) {
        d.health += e.health;
        // Counts an enemy once if he is of a class other than "Soldier" or carries a machine gun.
        // A plain soldier with another weapon adds nothing here, though his health is still
        // summed.
        if (e.soldierClass != "Soldier" || e.weapon == "MachineGun") ++d.heavy;
    }
    d.fire = static_cast<int>(l.fireSources.size());
    return d;
}

TEST(ShippedBattleContent, CampaignOfEightLevelsRisesInDifficultyWithEveryClassInEachLevel) {
    LoadResult r = LoadContent(kShipped.string(), scene::GameRows());
    ASSERT_TRUE(r.ok()) << Report(r.errors);
    // At least eight, so the campaign may grow. It also guards the front() call after the loop.
    ASSERT_GE(r.content.levels.size(), 8u);
    Difficulty last;
    for (const LevelContent& l : r.content.levels) {
        SCOPED_TRACE(l.file);
        // The classes come from the code's list, so a new class must appear in every level before
        // this passes.
        for (std::string_view c : kSoldierClasses)
            EXPECT_TRUE(std::any_of(l.enemies.begin(), l.enemies.end(),
                                    [&](const EnemyContent& e) { return e.soldierClass == c; }))
                << "no enemy of class " << c;
        const Difficulty d = Measure(l);
        // Neighbouring levels may be equal in these counts but may not fall back. Total health is
        // left out of the step-by-step comparison and judged over the whole campaign below.
        EXPECT_GE(d.enemies, last.enemies);
        EXPECT_GE(d.heavy, last.heavy);
        EXPECT_GE(d.fire, last.fire);
        last = d;
    }
    const Difficulty first = Measure(r.content.levels.front());
    // After the loop, last holds the final level. The strict comparison with the first rules out a
    // campaign that stays flat, which the loop alone would accept.
    EXPECT_GT(last.enemies, first.enemies);
    EXPECT_GT(last.health, first.health);
    EXPECT_GT(last.fire, first.fire);
}

// The shells' and grenades' arcs: launched at the muzzle's height, high in between, down on the
// ground at the end, and never under the ground on the way, however the keys lie.
TEST(ShippedBattleContent, ShellsAndGrenadesFlyAVisibleArcOntoTheGroundAndBulletsEndAtChestHeight) {
    LoadResult r = LoadContent(kShipped.string(), scene::GameRows());
    ASSERT_TRUE(r.ok()) << Report(r.errors);
    for (const char* name : {"mortar_bullet", "grenade_bullet"}) {
        SCOPED_TRACE(name);
        const engine::AnimationCurve c = scene::HeightCurve(r.content, name);
        // Starts far above any height a curve gives, so the first sample replaces it.
        float top = 0.0f, lowest = 1e9f;
        // Samples progress 0 to 1.2 in steps of 0.01. Going past 1, the moment of arrival, also
        // covers the stretch after it, where a curve may still have keys.
        for (int i = 0; i <= 120; ++i) {
            const float h = c.Evaluate(i / 100.0f);
            top = std::max(top, h);
            lowest = std::min(lowest, h);
        }
        EXPECT_GT(c.Evaluate(0.0f), 0.3f);
        // The top must rise at least 2 units above the launch height and not merely above the
        // ground, so a high launch alone does not count as an arc.
        EXPECT_GT(top, c.Evaluate(0.0f) + 2.0f);
        EXPECT_NEAR(c.Evaluate(1.0f), 0.0f, 0.3f);
        // Looks at the samples between the keys as well, since a smooth curve can dip below both
        // of its neighbouring keys.
        EXPECT_GE(lowest, 0.0f);
    }
    const engine::AnimationCurve bullet = scene::HeightCurve(r.content, "riffle_bullet");
    EXPECT_GT(bullet.Evaluate(0.0f), 0.8f);
    EXPECT_LT(bullet.Evaluate(0.0f), 1.6f);
}

// A blast's fire and smoke reach as far as its weapon's blast radius, the radius the danger marker
// rings and the blast hurts within, whatever radius the designer gives the weapon.
TEST(ShippedBattleContent, BlastEffectsReachTheirWeaponsBlastRadius) {
    ContentCopy copy;
    // Entry 1 of the weapon list is the grenade; the copy differs from the shipped content in this
    // one radius.
    copy.Edit("game.json", [](Json& j) { j["weapons"][1]["radius"] = 3.0; });
    // The first pass runs on the shipped files, the second on the edited copy. An effect size that
    // merely happened to fit the shipped radius would fail the second.
    for (const bool shipped : {true, false}) {
        SCOPED_TRACE(shipped ? "shipped" : "grenade radius 3");
        // The process id keeps test processes that run side by side out of each other's folder.
        // Both passes use the same name, as the first removes the folder before the second creates
        // it.
        const fs::path dataDir = fs::temp_directory_path() / ("outpost-blast-size-" + std::to_string(::getpid()));
        fs::create_directories(dataDir);
        session::SessionOptions o;
        o.seed = 1;
        o.dataDir = dataDir.string();
        o.contentDir = shipped ? kShipped.string() : copy.dir().string();
        std::vector<ContentError> errors;
        // Create fills the error list and gives back an empty pointer when the content is refused,
        // so the assertion below prints the reasons.
        auto session = session::GameSession::Create(o, scene::GameRows(), errors);
        ASSERT_TRUE(session) << Report(errors);
        for (const auto& [tag, weapon] : {std::pair{ObjectPooler::GrenadeExplosion, "Grenade"},
                                          std::pair{ObjectPooler::MortarExplosion, "Mortar"}}) {
            SCOPED_TRACE(tag);
            // Stays 0 when no weapon of the type is found, which the assertion after the loop
            // turns into a failure.
            float radius = 0.0f;
            for (const WeaponContent& w : session->content().weapons)
                if (w.type == weapon) radius = w.settings.radius;
            ASSERT_GT(radius, 0.0f);
            // The pools are reached through the pooler's global instance, so this works only while
            // the session exists.
            const auto it = ObjectPooler::Instance->poolDictionary.find(tag);
            ASSERT_NE(it, ObjectPooler::Instance->poolDictionary.end());
            ASSERT_GT(it->second.size(), 0u);
            // Checks every pooled object and not just the first, since play can draw on any of
            // them.
            for (std::size_t i = 0; i < it->second.size(); ++i) {
                auto* effect = it->second.At(i)->GetComponent<engine::ParticleSystem>();
                ASSERT_TRUE(effect);
                // The effect's start size times the reach per unit of size must give the radius:
                // for the edited grenade, 3 units.
                EXPECT_NEAR(effect->startSize * scene::kBlastReachPerSize, radius, 1e-4f);
            }
        }
        // The session is ended before its data folder is deleted and before the next pass creates
        // another one.
        session.reset();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(dataDir, ec);
    }
}

OUTPOST_PRINT_CASES_BY_NAME()

struct BadCase {
    // Becomes the test's name, so it must be unique and made of letters, digits and underscores.
    const char* name;
    const char* file;  // relative to the content folder
    // Alters the parsed file in place. Starting from the shipped content, each row introduces its
    // own mistake into files that are otherwise valid.
    std::function<void(Json&)> change;
    const char* path;     // the JSON path the fault names
    const char* message;  // part of what it says
};

// Builds a height curve as the files write it, a list of [progress, height] pairs. Each pair is
// pushed as a two-number array.
Json Curve(std::initializer_list<std::pair<double, double>> keys) {
    Json a = Json::array();
    for (auto [t, h] : keys) a.push_back({t, h});
    return a;
}

// The weapon list holds one entry per WeaponType, however many kinds there are.
const std::string kAllWeapons = "at least " + std::to_string(EnumValues<WeaponType>::values.size());
// Indices count from 0, so the number of types is itself the first index past the end: with four
// types, "/weapons/4". Both strings must be defined above the table, which keeps pointers to their
// characters.
const std::string kPastTheLastWeapon = "/weapons/" + std::to_string(EnumValues<WeaponType>::values.size());

// The rows address entries by their position in the shipped files: weapon 0 is the rifle, 1 the
// grenade, 2 the mortar and 3 the machine gun. Reordering those lists changes what a row breaks,
// so the indices here must follow.
const BadCase kBadCases[] = {
    {"WeaponOutOfOrder", "game.json", [](Json& j) { std::swap(j["weapons"][1], j["weapons"][2]); }, "/weapons/1/type",
     "must be \"Grenade\""},
    {"WeaponListShort", "game.json", [](Json& j) { j["weapons"].erase(j["weapons"].size() - 1); }, "/weapons",
     kAllWeapons.c_str()},
    {"WeaponListLong", "game.json", [](Json& j) { j["weapons"].push_back(j["weapons"][0]); },
     kPastTheLastWeapon.c_str(), "one too many"},
    {"WeaponPlaysNoFiringAnimation", "game.json", [](Json& j) { j["weapons"][0]["animation"] = "Run"; },
     "/weapons/0/animation", "firing animation"},
    {"WeaponUnknownModel", "game.json", [](Json& j) { j["weapons"][3]["model"] = "weapon_laser"; }, "/weapons/3/model",
     "must be one of"},
    {"WeaponSpeedZero", "game.json", [](Json& j) { j["weapons"][2]["speed"] = 0; }, "/weapons/2/speed", "> 0"},
    {"MortarWithoutRadius", "game.json", [](Json& j) { j["weapons"][2].erase("radius"); }, "/weapons/2/radius",
     "is missing"},
    {"RifleWithRadius", "game.json", [](Json& j) { j["weapons"][0]["radius"] = 2; }, "/weapons/0/radius",
     "unknown key"},
    {"GrenadeDangerZoneNotBool", "game.json", [](Json& j) { j["weapons"][1]["showDangerZone"] = "yes"; },
     "/weapons/1/showDangerZone", "true or false"},
    {"MachineGunWithDangerZone", "game.json", [](Json& j) { j["weapons"][3]["showDangerZone"] = true; },
     "/weapons/3/showDangerZone", "unknown key"},
    {"ShellEndsInTheAir", "game.json",
     [](Json& j) {
         // The last key still lies 3 units up.
         j["projectiles"]["mortar_bullet"]["heightCurve"] = Curve({{0, 0.7}, {0.5, 9}, {1.2, 3}});
     },
     "/projectiles/mortar_bullet/heightCurve", "must end on the ground"},
    {"GrenadeWithoutArc", "game.json",
     [](Json& j) {
         // Rises from 1.5 to 1.6 only, a tenth of a unit, and then falls to the ground as it
         // should.
         j["projectiles"]["grenade_bullet"]["heightCurve"] = Curve({{0, 1.5}, {0.5, 1.6}, {1.2, 0}});
     },
     "/projectiles/grenade_bullet/heightCurve", "visible arc"},
    {"CurveStopsBeforeArrival", "game.json",
     [](Json& j) {
         // The last key is at 0.8, so the curve says nothing about the final fifth of the flight.
         j["projectiles"]["riffle_bullet"]["heightCurve"] = Curve({{0, 1.2}, {0.8, 1.2}});
     },
     "/projectiles/riffle_bullet/heightCurve", "must reach progress 1"},
    {"CurveKeysOutOfOrder", "game.json",
     [](Json& j) {
         // The third key goes back from 0.6 to 0.5. The path names that key by index 2 and its
         // progress by index 0.
         j["projectiles"]["mortar_bullet"]["heightCurve"] = Curve({{0, 0.7}, {0.6, 9}, {0.5, 4}, {1.2, 0}});
     },
     "/projectiles/mortar_bullet/heightCurve/2/0", "greater than the key before"},
    {"BulletEndsUnderground", "game.json",
     [](Json& j) {
         // Lies on the ground throughout; a bullet, unlike a shell, has to arrive above it.
         j["projectiles"]["riffle_bullet"]["heightCurve"] = Curve({{0, 0}, {1.2, 0}});
     },
     "/projectiles/riffle_bullet/heightCurve", "above the ground"},
    {"ProjectileCurveMissing", "game.json", [](Json& j) { j["projectiles"].erase("grenade_bullet"); },
     "/projectiles/grenade_bullet", "is missing"},
    {"BulletPoolTooSmall", "game.json", [](Json& j) { j["pools"][0]["size"] = 20; }, "/pools/0/size",
     "too small for levels/"},
    {"DangerZonePoolTooSmall", "game.json", [](Json& j) { j["pools"][7]["size"] = 4; }, "/pools/7/size",
     "\"DangerZoneParticle\""},
    {"FlagOffTheGround", "game.json",
     [](Json& j) {
         j["flag"]["position"] = {0, 0, 90};
     },
     "/flag/position", "outside the ground"},
    {"SoldierSpeedNegative", "game.json", [](Json& j) { j["soldiers"]["allied"]["speed"] = -1; },
     "/soldiers/allied/speed", "> 0"},
    {"SoldierColliderFlat", "game.json",
     [](Json& j) {
         // A radius of 0.5 needs a height of at least 1.0 for the two round ends of the capsule;
         // 0.6 is too flat.
         j["soldiers"]["enemy"]["collider"] = {{"radius", 0.5}, {"height", 0.6}};
     },
     "/soldiers/enemy/collider/height", "twice the radius"},
    {"BarracksUnknownClass", "game.json", [](Json& j) { j["buildings"][0]["settings"]["spawnClass"] = "Pilot"; },
     "/buildings/0/settings/spawnClass", "must be one of"},
    {"HospitalWithSettings", "game.json", [](Json& j) { j["buildings"][1]["settings"] = Json::object(); },
     "/buildings/1/settings", "not read by buildings of type \"hospital\""},
    {"FireSourceFasterThanItsFlight", "levels/02-crossfire.json",
     [](Json& j) { j["fireSources"][0]["recharge"] = 0.5; }, "/fireSources/0/recharge", "must be greater than 0.9"},
    {"GrenadeSourceWithinItsLyingTime", "levels/05-grenade-hill.json",
     [](Json& j) { j["fireSources"][0]["recharge"] = 2.4; }, "/fireSources/0/recharge", "1 s on the ground"},
    {"MortarSourceWithoutDamage", "levels/04-shell-alley.json", [](Json& j) { j["fireSources"][0].erase("damage"); },
     "/fireSources/0/damage", "is missing"},
    {"FireSourceOffTheGround", "levels/04-shell-alley.json",
     [](Json& j) {
         j["fireSources"][0]["to"] = {40, 0, 30};
     },
     "/fireSources/0/to", "outside the ground"},
    {"FireSourceTypo", "levels/04-shell-alley.json", [](Json& j) { j["fireSources"][0]["radus"] = 2; },
     "/fireSources/0/radus", "unknown key"},
    {"DropInsideABuilding", "levels/01-first-line.json",
     [](Json& j) {
         j["dropPositions"][0] = {-6, 0, 15.8};
     },
     "/dropPositions/0", "inside the footprint of building \"barracks\""},
    {"PositionInsideASandbag", "levels/01-first-line.json",
     [](Json& j) {
         // The expected message leaves the obstacle's index open, so the level's obstacles can be
         // reordered without breaking this row.
         j["soldierPositions"][2] = {-6, 0, 29.5};
     },
     "/soldierPositions/2", "inside obstacle /obstacles/"},
    {"MortarPositionInsideTheBaseWall", "levels/01-first-line.json",
     [](Json& j) {
         // The obstacle hit here is one from game.json while the fault is in the level file, so
         // the message has to say which file the obstacle belongs to.
         j["mortarPositions"][0] = {14, 0, 12};
     },
     "/mortarPositions/0", "of game.json"},
};

class BadBattleContent : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadBattleContent, IsRefusedNamingFilePathAndFault) {
    const BadCase& c = GetParam();
    // A fresh copy for each row, so one row's mistake cannot leak into the next and the shipped
    // files stay untouched.
    ContentCopy copy;
    copy.Edit(c.file, c.change);
    LoadResult r = copy.Load();
    ASSERT_FALSE(r.ok()) << "accepted";
    // Rows may name a file in a subfolder, such as "levels/02-crossfire.json"; only the last part
    // is kept for the comparison.
    const std::string file = fs::path(c.file).filename().string();
    const bool found = std::any_of(r.errors.begin(), r.errors.end(), [&](const ContentError& e) {
        // Tests whether the reported file ends with the expected name, whatever folder comes
        // before it. The size check must come first: with a shorter name the unsigned subtraction
        // would wrap around and compare would throw.
        return e.file.size() >= file.size() && e.file.compare(e.file.size() - file.size(), file.size(), file) == 0 &&
               e.path == c.path && e.message.find(c.message) != std::string::npos;
    });
    EXPECT_TRUE(found) << "expected " << file << ": " << c.path << ": ..." << c.message << "...\ngot:\n"
                       << Report(r.errors);
}

INSTANTIATE_TEST_SUITE_P(Table, BadBattleContent, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace outpost::content
