// The JSON Schemas' parts that follow the game's rows: the files in content/schema/ are what the
// rows give (so a new kind is never missing from designers' editors), and a kind added to the rows
// lands in the schema with no hand edit (a weapon kind with members and a burst of its own, a
// building kind with settings), as python3-jsonschema checks it (scripts/check_schema.py).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "combat/weapon_kinds.h"
#include "content/row_schemas.h"
#include "core/object_pooler.h"
#include "scene/game_registry.h"
#include "support/test_data_dir.h"

namespace outpost::content {
namespace {

// Reads in binary so the bytes come back untouched, which the whole-text comparison below depends
// on. A file that can't be opened gives an empty string rather than an error.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::filesystem::path kSchemas = std::filesystem::path(OUTPOST_SOURCE_DIR) / "content" / "schema";

TEST(SchemaAgreement, TheSchemaFilesHoldWhatTheGameRowsGive) {
    const ContentRegistry rows = scene::GameRows();
    for (std::string_view file : kRowSchemaFiles) {
        const std::string text = ReadText(kSchemas / file);
        std::string fault;
        // The file's own text goes in and comes back with its row parts written anew, so whatever
        // the rows don't govern is carried over. An empty result means failure, with the reason in
        // fault.
        const std::string written = WithRowParts(text, file, rows, WeaponKinds(), fault);
        ASSERT_FALSE(written.empty()) << fault;
        if (written == text) continue;
        const SchemaJson committed = SchemaJson::parse(text);
        std::string differs;
        // Runs only once the texts are known to differ, to name the parts at fault. A pointer that
        // leads nowhere in the committed schema reads as null, so a part not there yet is listed
        // too. If each part matches, the difference is in the text around the values and is
        // reported as the layout.
        for (const SchemaPart& part : RowSchemaParts(file, rows, WeaponKinds()))
            if (committed.value(SchemaJson::json_pointer(part.pointer), SchemaJson()) != part.value)
                differs += " " + part.pointer;
        // A non-fatal failure, so the loop goes on and one run reports each file that is out of
        // date.
        ADD_FAILURE() << "content/schema/" << file << " differs from the game's rows at"
                      << (differs.empty() ? " its layout" : differs)
                      << ": run `./build/outpost --write-schemas` and commit the file";
    }
}

// A marksman's rifle after every kind the game has: its own member ("zoom", which must be there),
// a projectile and a firing clip of its own, and a blast with a burst pool of its own; a watchtower
// whose "settings" take a "range".
struct MarksmanRows {
    // Held as its own list, so the marksman added below doesn't change WeaponKinds(), whose size
    // the test later uses as the marksman's index.
    std::vector<WeaponKind> weapons = WeaponKinds();
    ContentRegistry rows = scene::GameRows();
    // Static because the weapon kind keeps only a pointer to this string; a plain member's address
    // would go stale if the struct were copied or moved.
    inline static const std::string kBurstTag = "MarksmanBurst";
    MarksmanRows() {
        // Starts as a copy of the first kind, so a field not set below keeps that kind's value.
        WeaponKind marksman = weapons.front();
        // Taken before the push, so the number equals the index the marksman is about to get: with
        // four kinds in the list it is 4.
        marksman.type = static_cast<WeaponType>(weapons.size());
        marksman.name = "Marksman";
        marksman.projectileTemplate = "marksman_bullet";
        marksman.firingAnimation = AnimationSoldier::Sprint;
        marksman.blastTag = &kBurstTag;
        marksman.blastLook = {"marksman_burst", 0.5f, {1.0f, 1.0f, 1.0f, 1.0f}};
        marksman.readSettings = [](SettingsReader& entry, const WeaponKind&) {
            WeaponSettings out;
            // The key must be present and may not pass 8: the cases below accept 4 and refuse 9
            // and a missing zoom. The value is stored in radius, yet a "radius" key in the JSON is
            // still refused for this kind, since the schema follows the keys read here.
            out.radius = entry.PositiveFloat("zoom", 8.0, 2.0f);
            entry.Describe("zoom", "How near the scope brings the target.");
            return out;
        };
        weapons.push_back(marksman);
        rows.poolTemplates.push_back({"marksman_burst", nullptr});
        BuildingType tower{"watchtower", nullptr,
                           [](SettingsReader& s) -> std::any { return s.OptInt("range", 1, 40); }};
        rows.buildingTypes.push_back(tower);
    }
};

struct Case {
    const char* name;
    const char* schema;  // file in content/schema/
    std::string document;
    bool valid;
};

// Writes the schemas anew from the marksman's rows into a temporary folder, then has the Python
// checker judge documents that use the new kinds. The game's loader takes no part here.
TEST(SchemaAgreement, AKindAddedToTheRowsLandsInTheSchemasWithNoHandEdit) {
    if (std::system("python3 -c 'import jsonschema' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-jsonschema is not installed (apt-get install python3-jsonschema)";
    const MarksmanRows marksman;
    outpost::testing::TestDataDir dir("outpost-row-schemas");
    for (std::string_view file : kRowSchemaFiles) {
        std::string fault;
        const std::string written =
            WithRowParts(ReadText(kSchemas / file), file, marksman.rows, marksman.weapons, fault);
        ASSERT_FALSE(written.empty()) << fault;
        // The unnamed stream closes at the end of this statement, so the schema is fully on disk
        // before the checker opens it.
        std::ofstream(dir.path() / file) << written;
    }
    SchemaJson game = SchemaJson::parse(ReadText(kSchemas / ".." / "game.json"));
    // Goes in last, so its index matches the kind's place in the rows.
    game["weapons"].push_back({{"type", "Marksman"},
                               {"model", "weapon_rifle"},
                               {"animation", "Sprint"},
                               {"damage", 3},
                               {"speed", 90},
                               {"zoom", 4}});
    game["pools"].push_back({{"tag", "MarksmanBurst"}, {"template", "marksman_burst"}, {"size", 8}});
    game["projectiles"]["marksman_bullet"] = {{"heightCurve", {{0, 1.2}, {1.2, 1.2}}}};
    game["buildings"].push_back({{"id", "tower"},
                                 {"type", "watchtower"},
                                 {"position", {-12, 0, 22}},
                                 {"buyZone", {{"price", 2}, {"showWhenStart", true}}},
                                 {"maxSlots", 3},
                                 {"progressTime", 5},
                                 {"tokenStock", true},
                                 {"settings", {{"range", 12}}}});
    const std::size_t added = WeaponKinds().size();  // the marksman's place in the list
    // Changes a fresh copy each time, so no case sees another's edit and game stays the valid
    // document.
    auto changed = [&](auto change) {
        SchemaJson j = game;
        change(j);
        return j.dump();
    };
    SchemaJson level = SchemaJson::parse(ReadText(kSchemas / ".." / "levels" / "02-crossfire.json"));
    auto levelWith = [&](auto change) {
        SchemaJson j = level;
        change(j);
        return j.dump();
    };
    // The first case shows the unchanged game is accepted, so a refusal in a later game case comes
    // down to its single edit.
    const std::vector<Case> cases = {
        {"GameWithTheNewKinds", "game.schema.json", game.dump(), true},
        {"MarksmanWithoutZoom", "game.schema.json",
         changed([added](SchemaJson& j) { j["weapons"][added].erase("zoom"); }), false},
        {"MarksmanZoomPastItsTop", "game.schema.json",
         changed([added](SchemaJson& j) { j["weapons"][added]["zoom"] = 9; }), false},
        {"MarksmanWithARadius", "game.schema.json",
         changed([added](SchemaJson& j) { j["weapons"][added]["radius"] = 1; }), false},
        {"WithoutTheMarksmansProjectile", "game.schema.json",
         changed([](SchemaJson& j) { j["projectiles"].erase("marksman_bullet"); }), false},
        {"MarksmansProjectileWithoutItsCurve", "game.schema.json",
         changed([](SchemaJson& j) { j["projectiles"]["marksman_bullet"].erase("heightCurve"); }), false},
        {"MarksmanFiringFromNoRowsClip", "game.schema.json",
         changed([added](SchemaJson& j) { j["weapons"][added]["animation"] = "Run"; }), false},
        {"RifleWithAZoom", "game.schema.json", changed([](SchemaJson& j) { j["weapons"][0]["zoom"] = 1; }), false},
        {"OneWeaponTooMany", "game.schema.json",
         changed([added](SchemaJson& j) { j["weapons"].push_back(j["weapons"][added]); }), false},
        {"TowerRangeAFraction", "game.schema.json",
         changed([](SchemaJson& j) { j["buildings"].back()["settings"]["range"] = 2.5; }), false},
        {"TowerSettingsUnknownKey", "game.schema.json",
         changed([](SchemaJson& j) { j["buildings"].back()["settings"]["height"] = 2; }), false},
        {"HospitalStillWithoutSettings", "game.schema.json",
         changed([](SchemaJson& j) { j["buildings"][1]["settings"] = SchemaJson::object(); }), false},
        {"EnemyWithTheMarksman", "level.schema.json",
         levelWith([](SchemaJson& j) { j["enemies"][0]["weapon"] = "Marksman"; }), true},
        {"MarksmanSourceWithoutDamage", "level.schema.json", levelWith([](SchemaJson& j) {
             // Swaps the first source for a whole new object that has a radius but no damage, so
             // the new kind is checked in the level schema's fire sources as well as in the
             // weapons list.
             j["fireSources"][0] = {{"weapon", "Marksman"}, {"from", {0, 1, 50}}, {"to", {0, 0, 30}},
                                    {"timeFly", 2},         {"recharge", 5},      {"radius", 2}};
         }),
         false},
    };
    for (const Case& c : cases) {
        const std::filesystem::path doc = dir.path() / (std::string(c.name) + ".json");
        std::ofstream(doc) << c.document;
        // The schema comes from the temporary folder, not from content/schema/, whose files know
        // nothing of the marksman.
        const std::string command = "python3 '" OUTPOST_SOURCE_DIR "/scripts/check_schema.py' --schema '" +
                                    (dir.path() / c.schema).string() + "' '" + doc.string() + "'";
        FILE* p = ::popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string said;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p)) said += buf;
        // Zero means the checker exited normally with status 0, which counts as accepted. The
        // output was read to its end first, so the checker isn't cut off while still writing, and
        // it is shown if the verdict is wrong.
        const bool ok = ::pclose(p) == 0;
        EXPECT_EQ(ok, c.valid) << c.name << ": " << said;
    }
}

}  // namespace
}  // namespace outpost::content
