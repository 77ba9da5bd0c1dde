// The JSON Schemas of content/schema/ and the game's loader agree: over a table of valid and
// invalid variants of each content file (types, required keys, ranges, unknown keys, names from
// the game's tables), the schema accepts exactly what the loader accepts. Debian's
// python3-jsonschema checks the schema side (scripts/check_schema.py).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/input_timeline.h"
#include "session/content_check.h"
#include "support/content_copy.h"
#include "support/test_data_dir.h"
#include "scene/game_registry.h"

namespace outpost::content {
namespace {

using outpost::testing::ContentCopy;

struct Variant {
    // Also the name of the staged file and the key in both verdict maps, so it must be unique and
    // fit for a file name.
    const char* name;
    const char* file;  // in the content folder; "timeline" for an input timeline of its own
    // Edits a freshly made document in place; an empty body leaves it as it was, which is how the
    // unchanged files are checked.
    std::function<void(Json&)> change;
    // The verdict expected of both sides; loader and schema are each compared with it, not just
    // with one another.
    bool valid;
};

// Built once, on the first call, and shared after that. The agreement test walks it twice, first
// to stage the files and then to compare the verdicts, so both walks see the same rows.
const std::vector<Variant>& Variants() {
    static const std::vector<Variant> v = {
        // game.json
        {"GameAsShipped", "game.json", [](Json&) {}, true},
        {"GameWithoutSchemaKey", "game.json", [](Json& j) { j.erase("$schema"); }, true},
        {"GameSchemaKeyNotAString", "game.json", [](Json& j) { j["$schema"] = 3; }, false},
        {"GameUnknownTopKey", "game.json", [](Json& j) { j["playr"] = Json::object(); }, false},
        {"GameMissingFlag", "game.json", [](Json& j) { j.erase("flag"); }, false},
        {"PlayerHealthAString", "game.json", [](Json& j) { j["player"]["maxHealth"] = "300"; }, false},
        {"PlayerHealthZero", "game.json", [](Json& j) { j["player"]["maxHealth"] = 0; }, false},
        {"PlayerHealthAtItsTop", "game.json", [](Json& j) { j["player"]["maxHealth"] = 1000000; }, true},
        {"PlayerHealthPastItsTop", "game.json", [](Json& j) { j["player"]["maxHealth"] = 1000001; }, false},
        {"PlayerSpeedsTwo", "game.json",
         [](Json& j) {
             // A braced list of plain numbers becomes a JSON array, here one of two speeds, and
             // both sides must refuse that length.
             j["player"]["speeds"] = {2.5, 4.5};
         },
         false},
        {"PlayerSpeedZero", "game.json", [](Json& j) { j["player"]["speeds"][0] = 0; }, false},
        {"PlayerUnknownKey", "game.json", [](Json& j) { j["player"]["maxHelth"] = 3; }, false},
        {"PlayerWithoutCollider", "game.json", [](Json& j) { j["player"].erase("collider"); }, true},
        {"PlayerDragNegative", "game.json", [](Json& j) { j["player"]["drag"] = -1; }, false},
        {"CameraFieldOfViewTooWide", "game.json", [](Json& j) { j["cameras"]["player"]["fieldOfView"] = 180; }, false},
        {"CameraWithoutBlendTime", "game.json", [](Json& j) { j["cameras"].erase("blendTime"); }, true},
        {"PoolSizeTooLarge", "game.json", [](Json& j) { j["pools"][0]["size"] = 4097; }, false},
        {"PoolSizeAFraction", "game.json", [](Json& j) { j["pools"][0]["size"] = 12.5; }, false},
        {"PoolTemplateUnknown", "game.json", [](Json& j) { j["pools"][0]["template"] = "rifle_bullet"; }, false},
        {"BuildingPriceNegative", "game.json", [](Json& j) { j["buildings"][0]["buyZone"]["price"] = -1; }, false},
        {"BuildingPriceFree", "game.json", [](Json& j) { j["buildings"][0]["buyZone"]["price"] = 0; }, true},
        {"BuildingTypeUnknown", "game.json", [](Json& j) { j["buildings"][1]["type"] = "bakery"; }, false},
        {"BuildingIdWithASpace", "game.json", [](Json& j) { j["buildings"][1]["id"] = "field hospital"; }, false},
        {"BuildingWithoutTokenStock", "game.json", [](Json& j) { j["buildings"][1].erase("tokenStock"); }, false},
        {"BuildingPadSized", "game.json",
         [](Json& j) {
             j["buildings"][1]["buyZone"]["padSize"] = {4, 3.5};
         },
         true},
        {"HospitalWithSettings", "game.json", [](Json& j) { j["buildings"][1]["settings"] = Json::object(); }, false},
        {"BarracksSpawnClassUnknown", "game.json",
         [](Json& j) { j["buildings"][0]["settings"]["spawnClass"] = "Sniper"; }, false},
        {"BarracksWithoutMaxSoldiers", "game.json", [](Json& j) { j["buildings"][0]["settings"].erase("maxSoldiers"); },
         true},
        {"BaseObstacleTooTall", "game.json", [](Json& j) { j["obstacles"][0]["size"][1] = 21; }, false},
        {"LayerNumberPast31", "game.json", [](Json& j) { j["layers"]["names"]["Default"] = 32; }, false},
        {"LayerPickupMissing", "game.json", [](Json& j) { j["layers"]["names"].erase("Pickup"); }, false},
        {"WeaponsThree", "game.json", [](Json& j) { j["weapons"].erase(3); }, false},
        {"WeaponOutOfOrder", "game.json", [](Json& j) { std::swap(j["weapons"][0], j["weapons"][3]); }, false},
        {"RifleWithARadius", "game.json", [](Json& j) { j["weapons"][0]["radius"] = 1; }, false},
        {"GrenadeWithoutRadius", "game.json", [](Json& j) { j["weapons"][1].erase("radius"); }, false},
        {"WeaponAnimationNotFiring", "game.json", [](Json& j) { j["weapons"][0]["animation"] = "Run"; }, false},
        {"UiFormatWithoutNumber", "game.json", [](Json& j) { j["ui"]["levelText"]["format"] = "LEVEL"; }, false},
        {"LineWidthZero", "game.json", [](Json& j) { j["line"]["width"] = 0; }, false},
        {"ProjectileCurveOneKey", "game.json",
         [](Json& j) {
             // The outer braces are the curve and the inner ones its only key, giving [[0, 1.2]].
             // The pair itself is well formed, so what is refused is a curve with a single key.
             j["projectiles"]["riffle_bullet"]["heightCurve"] = {{0, 1.2}};
         },
         false},
        {"FlagWinZoneZero", "game.json",
         [](Json& j) {
             // Only the first of the two sizes is zero, so one bad side must be enough to refuse
             // the zone.
             j["flag"]["winZoneSize"] = {0, 4};
         },
         false},
        {"PaceGiven", "game.json",
         [](Json& j) {
             // A braced list whose items are all pairs starting with a string becomes a JSON
             // object, not an array, so this sets pace to an object with two keys. The three rows
             // after it each break this accepted form in one way.
             j["pace"] = {{"minSeconds", 90}, {"maxSeconds", 600}};
         },
         true},
        {"PaceWithoutMax", "game.json",
         [](Json& j) {
             j["pace"] = {{"minSeconds", 90}};
         },
         false},
        {"PaceUnknownKey", "game.json",
         [](Json& j) {
             j["pace"] = {{"minSeconds", 90}, {"maxSeconds", 600}, {"median", 3}};
         },
         false},
        {"PaceOfADay", "game.json",
         [](Json& j) {
             // 86400 seconds is 24 times 3600, a whole day. The minimum is the same as in the
             // accepted row, so only the size of the maximum can cause the refusal.
             j["pace"] = {{"minSeconds", 90}, {"maxSeconds", 86400}};
         },
         false},
        {"LevelListedTwice", "game.json", [](Json& j) { j["levels"].push_back(j["levels"][0]); }, false},
        {"LevelNameAPath", "game.json", [](Json& j) { j["levels"][0] = "../game.json"; }, false},
        {"LevelListEmpty", "game.json", [](Json& j) { j["levels"] = Json::array(); }, false},
        // a level
        {"LevelAsShipped", "levels/02-crossfire.json", [](Json&) {}, true},
        {"LevelNameEmpty", "levels/02-crossfire.json", [](Json& j) { j["name"] = ""; }, false},
        {"LevelWithoutName", "levels/02-crossfire.json", [](Json& j) { j.erase("name"); }, false},
        {"LevelUnknownKey", "levels/02-crossfire.json", [](Json& j) { j["enemys"] = Json::array(); }, false},
        {"LevelNoEnemies", "levels/02-crossfire.json", [](Json& j) { j["enemies"] = Json::array(); }, false},
        {"EnemyClassUnknown", "levels/02-crossfire.json", [](Json& j) { j["enemies"][0]["class"] = "Tank"; }, false},
        {"EnemyHealthAFraction", "levels/02-crossfire.json", [](Json& j) { j["enemies"][0]["health"] = 10.5; }, false},
        {"EnemyHealthGiven", "levels/02-crossfire.json", [](Json& j) { j["enemies"][0]["health"] = 1; }, true},
        {"EnemyPositionTwoNumbers", "levels/02-crossfire.json",
         [](Json& j) {
             j["enemies"][0]["position"] = {1, 40};
         },
         false},
        {"EnemyPositionAString", "levels/02-crossfire.json", [](Json& j) { j["enemies"][0]["position"][2] = "40"; },
         false},
        {"EnemyYawPastATurn", "levels/02-crossfire.json", [](Json& j) { j["enemies"][0]["yaw"] = 361; }, false},
        {"EnemyMachineGunner", "levels/02-crossfire.json", [](Json& j) { j["enemies"][0]["weapon"] = "MachineGun"; },
         true},
        {"FourBattlePositions", "levels/02-crossfire.json",
         [](Json& j) {
             // Copies the first four shipped positions, each valid by itself, so the refusal is
             // about how many there are and not about what they hold.
             j["soldierPositions"] = Json::array({j["soldierPositions"][0], j["soldierPositions"][1],
                                                  j["soldierPositions"][2], j["soldierPositions"][3]});
         },
         false},
        {"NoMortarPositionList", "levels/02-crossfire.json", [](Json& j) { j.erase("mortarPositions"); }, false},
        {"NoDropPositions", "levels/02-crossfire.json", [](Json& j) { j["dropPositions"] = Json::array(); }, false},
        {"NoObstacles", "levels/02-crossfire.json", [](Json& j) { j.erase("obstacles"); }, true},
        {"ObstacleModelUnknown", "levels/02-crossfire.json", [](Json& j) { j["obstacles"][0]["model"] = "tree"; },
         false},
        {"ObstacleSizeZero", "levels/02-crossfire.json", [](Json& j) { j["obstacles"][0]["size"][0] = 0; }, false},
        {"ObstacleBlocksPickupAString", "levels/02-crossfire.json",
         [](Json& j) { j["obstacles"][0]["blocksPickup"] = "yes"; }, false},
        {"FireSourceWeaponUnknown", "levels/02-crossfire.json",
         [](Json& j) { j["fireSources"][0]["weapon"] = "Laser"; }, false},
        {"FireSourceFlightZero", "levels/02-crossfire.json", [](Json& j) { j["fireSources"][0]["timeFly"] = 0; },
         false},
        {"FireSourceWithoutRecharge", "levels/02-crossfire.json",
         [](Json& j) { j["fireSources"][0].erase("recharge"); }, false},
        {"MortarSourceWithoutDamage", "levels/02-crossfire.json",
         [](Json& j) {
             // The same source as in the next row but without its damage; the pair together shows
             // that a mortar source must state its damage.
             j["fireSources"][0] = {{"weapon", "Mortar"}, {"from", {0, 1, 50}}, {"to", {0, 0, 30}},
                                    {"timeFly", 2},       {"recharge", 5},      {"radius", 2}};
         },
         false},
        {"MortarSourceWhole", "levels/02-crossfire.json",
         [](Json& j) {
             // Replaces the whole first source, so nothing of the shipped one is left to make up
             // for a missing key.
             j["fireSources"][0] = {{"weapon", "Mortar"}, {"from", {0, 1, 50}}, {"to", {0, 0, 30}}, {"timeFly", 2},
                                    {"recharge", 5},      {"radius", 2},        {"damage", 10}};
         },
         true},
        // animation.json
        {"AnimationAsShipped", "animation.json", [](Json&) {}, true},
        {"AnimationUnknownKey", "animation.json", [](Json& j) { j["clip"] = Json::array(); }, false},
        {"ClipLengthZero", "animation.json", [](Json& j) { j["clips"][0]["length"] = 0; }, false},
        {"ClipLoopAString", "animation.json", [](Json& j) { j["clips"][0]["loop"] = "true"; }, false},
        {"TrackPropertyUnknown", "animation.json", [](Json& j) { j["clips"][0]["tracks"][0]["property"] = "colour"; },
         false},
        {"TrackWithoutTimes", "animation.json", [](Json& j) { j["clips"][0]["tracks"][0].erase("times"); }, false},
        {"ControllerEnumUnknown", "animation.json", [](Json& j) { j["controllers"][0]["enum"] = "AnimationTank"; },
         false},
        {"ControllerWithoutStates", "animation.json", [](Json& j) { j["controllers"][0]["states"] = Json::array(); },
         false},
        // publisher_settings.json
        {"PublisherAsShipped", "publisher_settings.json", [](Json&) {}, true},
        {"PublisherWithoutFirebase", "publisher_settings.json", [](Json& j) { j.erase("Firebase"); }, false},
        {"PublisherGraceNegative", "publisher_settings.json", [](Json& j) { j["int_grace_time"] = -1; }, false},
        {"PublisherLevelAFraction", "publisher_settings.json", [](Json& j) { j["int_grace_level"] = 1.5; }, false},
        {"PublisherUnknownKey", "publisher_settings.json", [](Json& j) { j["INT_in_stage"] = true; }, false},
        // input timelines
        {"TimelineAList", "timeline", [](Json& j) { j = j["timeline"]; }, true},
        {"TimelineAnObject", "timeline", [](Json&) {}, true},
        {"TimelineWithSchemaKey", "timeline", [](Json& j) { j["$schema"] = "input_timeline.schema.json"; }, true},
        {"TimelineUnknownKey", "timeline", [](Json& j) { j["speed"] = 2; }, false},
        {"TimelineWithoutEntries", "timeline", [](Json& j) { j.erase("timeline"); }, false},
        {"TimelineEntryWithoutTime", "timeline", [](Json& j) { j["timeline"][1].erase("time"); }, false},
        {"TimelineAxisPastTheRim", "timeline", [](Json& j) { j["timeline"][1]["axes"]["Vertical"] = 1.5; }, false},
        {"TimelineKeyUnknown", "timeline", [](Json& j) { j["timeline"][1]["keys"] = {"F13"}; }, false},
        {"TimelineEntryUnknownKey", "timeline", [](Json& j) { j["timeline"][1]["button"] = "A"; }, false},
    };
    return v;
}

// Gives the schema's base name, to which the test adds ".schema.json". Any name not listed falls
// through to the level schema, which suits the files under levels/; a variant of another content
// file needs a line of its own here, or it would be checked against the wrong schema.
const char* SchemaOf(const std::string& file) {
    if (file == "game.json") return "game";
    if (file == "animation.json") return "animation";
    if (file == "publisher_settings.json") return "publisher_settings";
    if (file == "timeline") return "input_timeline";
    return "level";
}

// A small valid timeline for the variants to start from. They edit the entry at index 1, so that
// one carries a time, an axis and a key. The entries sit under "timeline" in an object, and the
// variant that wants a bare list lifts them out.
Json ShippedTimeline() {
    return Json::parse(R"({"description": "a walk", "timeline": [
        {"time": 0, "axes": {"Horizontal": 0, "Vertical": 0}},
        {"time": 1.5, "axes": {"Vertical": 1}, "keys": ["Q"]},
        {"time": 3, "axes": {"Horizontal": -0.5, "Vertical": 0}}]})");
}

// Works in three passes: each variant is staged as a file and put to the loader, the checker then
// judges the staged files schema by schema, and last both verdicts are compared with the expected
// one. The two sides meet only through the variant's name.
TEST(SchemaAgreement, TheSchemaAcceptsExactlyWhatTheLoaderAccepts) {
    // A non-zero status means either python3 or the module can't be used; the test is then
    // skipped, as there would be no schema side to compare.
    if (std::system("python3 -c 'import jsonschema' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-jsonschema is not installed (apt-get install python3-jsonschema)";
    outpost::testing::TestDataDir staging("outpost-schema-variants");
    // Staged paths grouped by schema, so Python is started once per schema and not once per
    // variant.
    std::map<std::string, std::vector<std::string>> filesOfSchema;
    std::map<std::string, bool> loaderSays;
    for (const Variant& v : Variants()) {
        // The variant's name is the file's stem, from which the checker's output is matched back
        // to the variant further down.
        const std::string out = (staging.path() / (std::string(v.name) + ".json")).string();
        Json doc;
        if (std::string(v.file) == "timeline") {
            doc = ShippedTimeline();
            v.change(doc);
            std::ofstream(out) << doc.dump(2);
            std::vector<ContentError> errors;
            // Only the errors matter here, so the loaded timeline is dropped; an empty list counts
            // as accepted.
            LoadInputTimeline(out, errors);
            loaderSays[v.name] = errors.empty();
        } else {
            // A new copy for each variant, so edits can't pile up from one to the next.
            ContentCopy content("outpost-schema");
            content.Edit(v.file, [&](Json& j) {
                v.change(j);
                // Keeps the document just as edited, so the schema judges the same content as the
                // loader.
                doc = j;
            });
            std::ofstream(out) << doc.dump(2);
            // The loader checks the folder as a whole, so a variant is also refused for a fault
            // that shows only when its file is read together with the others.
            const LoadResult r = session::CheckContentFolder(content.dir().string(), scene::GameRows());
            loaderSays[v.name] = r.ok();
            // Prints the loader's own reasons when it goes against the expected verdict. The
            // verdict itself is compared in the last loop.
            if (r.ok() != v.valid)
                for (const auto& e : r.errors) ADD_FAILURE() << v.name << ": the loader says " << e.ToString();
        }
        filesOfSchema[SchemaOf(v.file)].push_back(out);
    }
    // The schema side: one run of the checker per schema over all of its variants.
    std::map<std::string, std::string> schemaSays;  // variant -> its first fault, "" when valid
    for (const auto& [schema, files] : filesOfSchema) {
        std::string command = "python3 '" OUTPOST_SOURCE_DIR "/scripts/check_schema.py' --schema '" OUTPOST_SOURCE_DIR
                              "/content/schema/" +
                              schema + ".schema.json'";
        // Each path is quoted, so a space in the folder's name doesn't split it into two
        // arguments.
        for (const auto& f : files) command += " '" + f + "'";
        FILE* p = ::popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[8192];
        // One run covers many files, so each verdict is taken from the printed lines and not from
        // the exit status.
        while (std::fgets(buf, sizeof buf, p)) {
            std::string line(buf);
            // The last line may come without a newline, so it is removed only where there is one.
            if (!line.empty() && line.back() == '\n') line.pop_back();
            // An accepted file's line starts with "ok " and then the path, so 3 characters are
            // dropped. Any other line is taken as a fault and loses 6.
            const bool ok = line.rfind("ok ", 0) == 0;
            std::string file = line.substr(ok ? 3 : 6);
            // A fault's line goes on after the path, so it is cut at ".json: ", where the 5 keeps
            // the extension itself: "x/PaceOfADay.json: reason" becomes "x/PaceOfADay.json", and
            // its stem is then PaceOfADay.
            if (!ok) file = file.substr(0, file.find(".json: ") + 5);
            const std::string name = std::filesystem::path(file).stem().string();
            // emplace leaves an existing entry alone, so an "ok" can't wipe out a fault already
            // noted. A fault is stored only where there is none yet, which keeps the first of
            // several.
            if (ok) schemaSays.emplace(name, "");
            else if (!schemaSays.count(name) || schemaSays[name].empty()) schemaSays[name] = line;
        }
        ::pclose(p);
    }
    for (const Variant& v : Variants()) {
        // Has to come before the lookups below: indexing the map with an absent name would add an
        // empty entry, and empty means valid, so a file the checker never mentioned would pass as
        // accepted.
        ASSERT_TRUE(schemaSays.count(v.name)) << v.name << ": the schema checker said nothing";
        // These checks are non-fatal, so one run lists every variant on which a side disagrees
        // with the table.
        EXPECT_EQ(loaderSays[v.name], v.valid)
            << v.name << ": the loader " << (v.valid ? "refuses" : "accepts") << " it";
        // An empty string stands for accepted. When a valid variant is refused, the stored line
        // gives the checker's reason.
        EXPECT_EQ(schemaSays[v.name].empty(), v.valid)
            << v.name << ": the schema " << (v.valid ? "refuses it: " + schemaSays[v.name] : std::string("accepts it"));
    }
}

TEST(SchemaAgreement, EveryShippedFileNamesItsSchema) {
    const std::filesystem::path content = ContentCopy::Shipped();
    // Each schema path is written as seen from the file's own folder, which is why the levels, one
    // folder down, start theirs with "../".
    std::vector<std::pair<std::filesystem::path, std::string>> files = {
        {content / "game.json", "schema/game.schema.json"},
        {content / "animation.json", "schema/animation.schema.json"},
        {content / "publisher_settings.json", "schema/publisher_settings.schema.json"}};
    // Takes whatever the folder holds, so a new level is checked without being listed here. It
    // doesn't go into subfolders.
    for (const auto& e : std::filesystem::directory_iterator(content / "levels"))
        files.emplace_back(e.path(), "../schema/level.schema.json");
    for (const auto& [file, schema] : files) {
        std::ifstream in(file);
        const Json j = Json::parse(in);
        // A file without the key gives an empty string, which fails as a mismatch that names the
        // file instead of throwing.
        EXPECT_EQ(j.value("$schema", std::string()), schema) << file;
        // Follows the reference as an editor would, from the file's folder:
        // levels/../schema/level.schema.json. A matching name alone wouldn't show that the schema
        // exists.
        EXPECT_TRUE(std::filesystem::exists(file.parent_path() / schema)) << file;
    }
}

}  // namespace
}  // namespace outpost::content
