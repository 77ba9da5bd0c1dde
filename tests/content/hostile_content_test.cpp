// Content a careless or hostile hand can leave in the content folder: files that are not files,
// endless or huge files, text that is not UTF-8, numbers past any sane range, levels whose
// navigation is cut off. Each is refused at load, at once, naming the file, the JSON path and the
// fault; content the rules allow but that has parts without effect loads with one warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "content/content_loader.h"
#include "session/game_session.h"
#include "support/content_copy.h"
#include "support/real_clock.h"
#include "support/test_data_dir.h"
#include "support/case_printing.h"
#include "scene/game_registry.h"

namespace outpost::content {
namespace {

namespace fs = std::filesystem;
using outpost::testing::ContentCopy;
using Json = nlohmann::json;

// Joins the lines, each closed by a line break, for the text shown when a check fails. An empty
// list gives an empty string.
std::string Report(const std::vector<ContentError>& lines) {
    std::string s;
    for (const auto& e : lines) s += e.ToString() + "\n";
    return s;
}

bool EndsWith(const std::string& s, const std::string& end) {
    // The sizes are compared first because the subtraction is unsigned: with a longer `end` it
    // would wrap round to a huge offset, and compare() throws on an offset past the end of the
    // string.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool Names(const std::vector<ContentError>& lines, const std::string& file, const std::string& path,
           const std::string& message) {
    // One entry has to match in all three parts; a file taken from one line and a message from
    // another do not count. The file is matched by its end, so the folder in front of it does not
    // matter, the path must be equal, and the message need only contain the text. Other entries in
    // the list are ignored, so a caller that wants exactly one line checks the size itself.
    return std::any_of(lines.begin(), lines.end(), [&](const ContentError& e) {
        return EndsWith(e.file, file) && e.path == path && e.message.find(message) != std::string::npos;
    });
}

// Loads the copy and checks that it is refused with the expected line, within a second.
void ExpectRefused(const ContentCopy& copy, const std::string& file, const std::string& path,
                   const std::string& message) {
    // The steady clock does not jump when the system time is set, so the difference is the time
    // Load() really took.
    const auto start = std::chrono::steady_clock::now();
    LoadResult r = copy.Load();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The bound is checked only in builds where the constant says that real time can be relied on;
    // the refusal itself is checked in all of them.
    if (outpost_test::kRealClockBoundsHold) {
        EXPECT_LT(seconds, 1.0) << "loading took " << seconds << " s";
    }
    // A fatal check, since accepted content has no fault lines worth searching. It returns from
    // this helper only, not from the calling test, so callers make this call their last step.
    ASSERT_FALSE(r.ok()) << "accepted";
    EXPECT_TRUE(Names(r.errors, file, path, message))
        << "expected " << file << ": " << path << ": ..." << message << "...\ngot:\n"
        << Report(r.errors);
}

// ---- Files that are not content files --------------------------------------------------------

OUTPOST_PRINT_CASES_BY_NAME()

struct BadFile {
    const char* name;
    // Spoils the fresh copy in place, before anything is loaded from it.
    std::function<void(ContentCopy&)> plant;
    const char* file;     // the file the fault names (its end)
    const char* path;     // the JSON path, "" for the whole file
    const char* message;  // part of what it says
};

// The shipped file has to go first, since mkfifo fails on a name already in use; Remove hands back
// the path that was freed. The assertion leaves only this helper, but the failure is still
// recorded against the test.
void Fifo(ContentCopy& c, const std::string& file) { ASSERT_EQ(::mkfifo(c.Remove(file).c_str(), 0644), 0); }
void Folder(ContentCopy& c, const std::string& file) { fs::create_directory(c.Remove(file)); }
// The filesystem call takes the target first and the new link second, the reverse of the order of
// this helper's parameters.
void LinkTo(ContentCopy& c, const std::string& file, const char* target) { fs::create_symlink(target, c.Remove(file)); }
void Huge(ContentCopy& c, const std::string& file, std::uintmax_t bytes) {
    // resize_file works only on a file that exists, so a small one is written first and then
    // stretched; the added part reads as zero bytes.
    c.WriteBytes(file, "{}");
    fs::resize_file(c.dir() / file, bytes);  // sparse: no disk is spent on it
}

// Each row spoils one file of an otherwise shipped folder. A level that is missing or is not a
// regular file is blamed on the entry of game.json that lists it, counted from 0, so
// 03-heavy-guns.json gives /levels/2. A level that can be read but holds bad bytes is blamed on
// itself. The size 100u << 20 is 100 * 1048576 = 104857600, the number the message must show. In
// GameNotUtf8 the second line has 13 characters up to and including the opening quote, so the bad
// byte is at column 14.
const BadFile kBadFiles[] = {
    {"AnimationIsAFifo", [](ContentCopy& c) { Fifo(c, "animation.json"); }, "animation.json", "", "named pipe (FIFO)"},
    {"AnimationIsAFolder", [](ContentCopy& c) { Folder(c, "animation.json"); }, "animation.json", "",
     "is a folder, not a file"},
    {"AnimationLinksToAnEndlessDevice", [](ContentCopy& c) { LinkTo(c, "animation.json", "/dev/zero"); },
     "animation.json", "", "not a regular file"},
    {"AnimationOf100MB", [](ContentCopy& c) { Huge(c, "animation.json", 100u << 20); }, "animation.json", "",
     "is too large (104857600 bytes"},
    {"AnimationMissing", [](ContentCopy& c) { c.Remove("animation.json"); }, "animation.json", "", "no such file"},
    {"GameNotUtf8", [](ContentCopy& c) { c.WriteBytes("game.json", "{\n  \"ground\": \"\xC0\xAF\"\n}"); }, "game.json",
     "line 2, column 14", "is not UTF-8 text: the byte 0xC0"},
    {"AnimationWithASurrogate",
     [](ContentCopy& c) {
         // The bytes ED A0 80 would decode to U+D800, half of a surrogate pair, which UTF-8 does
         // not allow even though the bit pattern looks well formed. They stand in a key, so keys
         // are covered as well as values. The text before them is 34 characters long, which puts
         // the fault at column 35.
         c.WriteBytes("animation.json", "{\"clips\": [], \"controllers\": [], \"\xED\xA0\x80\": 1}");
     },
     "animation.json", "line 1, column 35", "is not UTF-8 text"},
    {"GameIsAFifo", [](ContentCopy& c) { Fifo(c, "game.json"); }, "game.json", "", "named pipe (FIFO)"},
    {"LevelMissing", [](ContentCopy& c) { c.Remove("levels/03-heavy-guns.json"); }, "game.json", "/levels/2",
     "names \"03-heavy-guns.json\", but "},
    {"LevelIsAFifo", [](ContentCopy& c) { Fifo(c, "levels/01-first-line.json"); }, "game.json", "/levels/0",
     "named pipe (FIFO)"},
    {"LevelIsAFolder", [](ContentCopy& c) { Folder(c, "levels/08-fortress.json"); }, "game.json", "/levels/7",
     "is a folder, not a file"},
    {"LevelNotUtf8", [](ContentCopy& c) { c.WriteBytes("levels/02-crossfire.json", "{\"name\": \"\xFF\"}"); },
     "02-crossfire.json", "line 1, column 11", "not UTF-8"},
};

class HostileContentFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(HostileContentFile, IsRefusedAtOnceNamingTheFile) {
    const BadFile& c = GetParam();
    ContentCopy copy("outpost-hostile-file");
    // The fault must be in place before ExpectRefused, which does the loading. Each case has its
    // own copy, so nothing planted here reaches the next row.
    c.plant(copy);
    ExpectRefused(copy, c.file, c.path, c.message);
}

// The row's name becomes the end of the test's name. GoogleTest requires these to be unique and
// made of plain letters and digits, so a new row needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Table, HostileContentFile, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

// ---- Numbers past any sane range, and levels cut off --------------------------------------------

struct BadValue {
    const char* name;
    const char* file;  // relative to the content folder
    // Gets the parsed file and changes it in place; the result is still well-formed JSON, so only
    // the rules on values can refuse it.
    std::function<void(Json&)> change;
    const char* path;
    const char* message;
};

const BadValue kBadValues[] = {
    {"HugePool", "game.json", [](Json& j) { j["pools"][8]["size"] = 1000000000; }, "/pools/8/size",
     "an integer from 1 to 4096"},
    {"BaseObstacleInTheSky", "game.json",
     [](Json& j) {
         // The height is the middle number. The fault is expected on the whole point, not on
         // /center/1, unlike the size and footprint rows, which name the single number.
         j["obstacles"][0]["center"] = {0, 500, 1.5};
     },
     "/obstacles/0/center", "outside the height band"},
    {"BaseObstacleAKilometreHigh", "game.json",
     [](Json& j) {
         j["obstacles"][0]["size"] = {29, 100, 0.6};
     },
     "/obstacles/0/size/1", "must be at most 20"},
    {"BuildingInTheSky", "game.json",
     [](Json& j) {
         j["buildings"][0]["position"] = {-6, 300, 19};
     },
     "/buildings/0/position", "outside the height band"},
    {"BuildingFootprintHuge", "game.json",
     [](Json& j) {
         j["buildings"][0]["footprint"] = {1e6, 3, 3};
     },
     "/buildings/0/footprint/0", "\u2264 200"},
    {"AlliedSpeedInTheBillions", "game.json", [](Json& j) { j["soldiers"]["allied"]["speed"] = 3e9; },
     "/soldiers/allied/speed", "\u2264 50"},
    {"PlayerSpeedHuge", "game.json", [](Json& j) { j["player"]["speeds"][2] = 1e7; }, "/player/speeds/2", "\u2264 50"},
    {"BulletSpeedHuge", "game.json", [](Json& j) { j["weapons"][0]["speed"] = 1e12; }, "/weapons/0/speed",
     "\u2264 1000"},
    {"BlastRadiusHuge", "game.json", [](Json& j) { j["weapons"][2]["radius"] = 1e5; }, "/weapons/2/radius",
     "\u2264 50"},
    {"GroundHuge", "game.json",
     [](Json& j) {
         j["ground"]["max"] = {1e7, 66};
     },
     "/ground/max/0", "from -500 to 500"},
    {"BuildTimeOfAYear", "game.json", [](Json& j) { j["buildings"][0]["progressTime"] = 3e7; },
     "/buildings/0/progressTime", "\u2264 3600"},
    {"PriceHuge", "game.json", [](Json& j) { j["buildings"][0]["buyZone"]["price"] = 2000000000; },
     "/buildings/0/buyZone/price", "from 0 to 100000"},
    {"TooManyLevels", "game.json",
     [](Json& j) {
         // 600 more entries pass the limit of 500 however many levels are shipped. The row creates
         // no files for these names; what it looks for is the fault on the list as a whole.
         for (int i = 0; i < 600; ++i) j["levels"].push_back("x" + std::to_string(i) + ".json");
     },
     "/levels", "at most 500"},
    {"EnemyInTheSky", "levels/01-first-line.json",
     [](Json& j) {
         j["enemies"][0]["position"] = {-8, 1e6, 41};
     },
     "/enemies/0/position", "outside the height band"},
    {"EnemyUnderTheGround", "levels/01-first-line.json",
     [](Json& j) {
         // The short text "outside the height band" is also the beginning of the longer message
         // about what stands on the ground, so a row that uses it accepts either fault. The rows
         // further down spell out the longer form to pin the stricter rule.
         j["enemies"][1]["position"] = {-2, -5, 41};
     },
     "/enemies/1/position", "outside the height band"},
    {"EnemyHealthHuge", "levels/01-first-line.json", [](Json& j) { j["enemies"][0]["health"] = 1e12; },
     "/enemies/0/health", "from 1 to 1000000"},
    {"TooManyEnemies", "levels/01-first-line.json",
     [](Json& j) {
         // 500 copies of a valid enemy, so each entry is acceptable by itself and the count is
         // what breaks the limit of 200.
         for (int i = 0; i < 500; ++i) j["enemies"].push_back(j["enemies"][0]);
     },
     "/enemies", "at most 200"},
    {"LevelObstacleInTheSky", "levels/01-first-line.json",
     [](Json& j) {
         j["obstacles"][0]["center"] = {-10, 1e9, 29.5};
     },
     "/obstacles/0/center", "outside the height band"},
    {"FireSourceFlightOfADay", "levels/02-crossfire.json", [](Json& j) { j["fireSources"][0]["timeFly"] = 86400; },
     "/fireSources/0/timeFly", "\u2264 60"},
    {"KeyWithALineBreak", "game.json", [](Json& j) { j["player"]["max\nHealth"] = 1; }, "/player/max\\u000AHealth",
     "unknown key"},
    {"IdWithALineBreak", "game.json", [](Json& j) { j["buildings"][0]["buyZone"]["openNextBuyZone"] = {"a\nb"}; },
     "/buildings/0/buyZone/openNextBuyZone/0", "no building has the id \"a\\u000Ab\""},
    {"BattleLineWalledOff", "levels/01-first-line.json",
     [](Json& j) {
         // Every element is a pair that begins with a string, so nlohmann::json builds an object
         // from the braces, not a list. The wall is 30 wide in x and only 0.6 thick in z, set
         // across the field at z 26. No single value is out of range: the fault comes from
         // searching the ground for a way from the spawn.
         j["obstacles"].push_back({{"model", "none"}, {"center", {0, 0.5, 26}}, {"size", {30, 1, 0.6}}});
     },
     "/soldierPositions/0", "cannot be reached over the ground from the player's spawn"},
    // Within the field's air but off the ground that the player and the soldiers walk on: each of
    // these loaded and played, and the level was never won.
    {"SpawnAUnitUp", "game.json",
     [](Json& j) {
         // One unit up is far inside the air where an obstacle may hang, but four times the 0.25
         // allowed for the player. This row also checks that the message gives the band and the
         // value found.
         j["player"]["spawn"] = {0, 1, 22.5};
     },
     "/player/spawn", "outside the height band of what stands on the ground (y -0.25..0.25, got 1)"},
    {"BarracksOnAPlinth", "game.json",
     [](Json& j) {
         j["buildings"][0]["position"] = {-6, 2, 19};
     },
     "/buildings/0/position", "outside the height band of what stands on the ground"},
    {"FlagTwoUp", "game.json",
     [](Json& j) {
         j["flag"]["position"] = {0, 2, 61};
     },
     "/flag/position", "outside the height band of what stands on the ground"},
    {"BattlePositionFiveUp", "levels/01-first-line.json",
     [](Json& j) {
         j["soldierPositions"][0] = {-8, 5, 28};
     },
     "/soldierPositions/0", "outside the height band of what stands on the ground"},
    {"BattlePositionTwentyUp", "levels/01-first-line.json",
     [](Json& j) {
         // Checks the value reported, and the index 2 shows that the positions after the first are
         // examined too.
         j["soldierPositions"][2] = {-8, 20, 28};
     },
     "/soldierPositions/2", "got 20"},
    {"MortarPositionSunk", "levels/01-first-line.json", [](Json& j) { j["mortarPositions"][0][1] = -0.8; },
     "/mortarPositions/0", "outside the height band of what stands on the ground"},
    {"DropOnARoof", "levels/01-first-line.json", [](Json& j) { j["dropPositions"][0][1] = 3; }, "/dropPositions/0",
     "outside the height band of what stands on the ground"},
    {"EnemyOnAFloatingPost", "levels/01-first-line.json", [](Json& j) { j["enemies"][0]["position"][1] = 4; },
     "/enemies/0/position", "outside the height band of what stands on the ground"},
    {"FlagWalledOff", "levels/01-first-line.json",
     [](Json& j) {
         // The same kind of wall, now at z 57 and in front of the flag. The flag belongs to
         // game.json but the wall to the level, so the fault is placed on the level's obstacles
         // and the message says where the flag is defined.
         j["obstacles"].push_back({{"model", "none"}, {"center", {0, 0.5, 57}}, {"size", {30, 1, 0.6}}});
     },
     "/obstacles", "close off the flag's capture area (/flag of game.json) from the player's spawn"},
};

class OutOfRangeContent : public ::testing::TestWithParam<BadValue> {};

TEST_P(OutOfRangeContent, IsRefusedAtLoadNamingFileAndPath) {
    const BadValue& c = GetParam();
    ContentCopy copy("outpost-out-of-range");
    copy.Edit(c.file, c.change);
    // Only the file's own name is expected, so "levels/01-first-line.json" is looked for as
    // "01-first-line.json".
    ExpectRefused(copy, fs::path(c.file).filename().string(), c.path, c.message);
}

INSTANTIATE_TEST_SUITE_P(Table, OutOfRangeContent, ::testing::ValuesIn(kBadValues),
                         [](const ::testing::TestParamInfo<BadValue>& i) { return std::string(i.param.name); });

// A designer's rounding off the ground is no fault: what stands a little above or below it loads.
TEST(StandingOnTheGround, ALittleAboveOrBelowItLoads) {
    ContentCopy copy("outpost-near-ground");
    copy.Edit("game.json", [](Json& j) {
        // Index 1 is the height. These two values lie inside the band of -0.25 to 0.25, and the
        // two set in the level below lie exactly on its ends, which pins the limits as allowed.
        // 0.25 has an exact binary form, so rounding cannot push it over.
        j["player"]["spawn"][1] = 0.2;
        j["flag"]["position"][1] = -0.2;
    });
    copy.Edit("levels/01-first-line.json", [](Json& j) {
        j["soldierPositions"][0][1] = 0.25;
        j["dropPositions"][0][1] = -0.25;
    });
    const LoadResult r = copy.Load();
    EXPECT_TRUE(r.ok()) << Report(r.errors);
}

// ---- Allowed, with a warning ---------------------------------------------------------------------

const BadValue kWarnedValues[] = {
    {"MachineGunFireSource", "levels/02-crossfire.json", [](Json& j) { j["fireSources"][0]["weapon"] = "MachineGun"; },
     "/fireSources/0/weapon", "never fires"},
    {"TracerWithItsOwnDamageAndRadius", "levels/02-crossfire.json",
     [](Json& j) {
         // Two useless keys in one source must still give one warning, placed on the first of
         // them; the test below fails on a second line.
         j["fireSources"][0]["damage"] = 10;
         j["fireSources"][0]["radius"] = 2;
     },
     "/fireSources/0/damage", "hurt nobody"},
    {"GrenadierNamingARifle", "levels/01-first-line.json",
     [](Json& j) {
         // Class and weapon are both set, so the row does not depend on what the shipped enemy
         // carries. The spelling "Riffle" is the weapon's name as the content and the message use
         // it.
         j["enemies"][0]["class"] = "Grenadier";
         j["enemies"][0]["weapon"] = "Riffle";
     },
     "/enemies/0/weapon", "the Riffle named here is not used"},
    {"MortarGunnerNamingHisMortar", "levels/01-first-line.json",
     [](Json& j) {
         // Here the weapon named agrees with the class, so the warning calls the key unneeded
         // instead of saying that the weapon is not used.
         j["enemies"][0]["class"] = "MortarGunner";
         j["enemies"][0]["weapon"] = "Mortar";
     },
     "/enemies/0/weapon", "this key is not needed"},
};

// Reuses BadValue, with the message now read as a warning. The table's tests are registered as
// Table/WarnedContent, so the plain test of the same suite name further down does not clash with
// them.
class WarnedContent : public ::testing::TestWithParam<BadValue> {};

TEST_P(WarnedContent, LoadsWithOneWarningNamingFileAndPath) {
    const BadValue& c = GetParam();
    ContentCopy copy("outpost-warned");
    copy.Edit(c.file, c.change);
    LoadResult r = copy.Load();
    ASSERT_TRUE(r.ok()) << Report(r.errors);
    // Exactly one, so the edit must not set off further warnings. It also relies on the shipped
    // files giving none, which the ShippedContent test checks: a warning there would make every
    // row here fail with two.
    ASSERT_EQ(r.warnings.size(), 1u) << Report(r.warnings);
    EXPECT_TRUE(Names(r.warnings, fs::path(c.file).filename().string(), c.path, c.message)) << Report(r.warnings);
}

INSTANTIATE_TEST_SUITE_P(Table, WarnedContent, ::testing::ValuesIn(kWarnedValues),
                         [](const ::testing::TestParamInfo<BadValue>& i) { return std::string(i.param.name); });

TEST(ShippedContent, LoadsWithoutWarnings) {
    // Reads the shipped folder itself, not a copy.
    LoadResult r = LoadContent(ContentCopy::Shipped().string(), scene::GameRows());
    ASSERT_TRUE(r.ok()) << Report(r.errors);
    EXPECT_TRUE(r.warnings.empty()) << Report(r.warnings);
}

// A MachineGun source keeps its schedule and never fires: the level plays on without an error.
TEST(WarnedContent, MachineGunFireSourcePlaysWithoutErrors) {
    ContentCopy copy("outpost-machine-gun-source");
    copy.Edit("levels/02-crossfire.json", [](Json& j) { j["fireSources"][0]["weapon"] = "MachineGun"; });
    // The session gets a data folder of its own. Both folders are declared before the session, so
    // they are destroyed after it and outlive its use of them.
    outpost::testing::TestDataDir data("outpost-machine-gun-source-data");
    session::SessionOptions o;
    o.seed = 3;
    o.contentDir = copy.dir().string();
    o.dataDir = data.path().string();
    std::vector<ContentError> errors;
    auto session = session::GameSession::Create(o, scene::GameRows(), errors);
    // On failure there is no session to step, and the faults collected by Create explain why.
    ASSERT_TRUE(session) << Report(errors);
    // The edited level has to be the one played. Counted from 0, 01-first-line.json is at 0 and
    // 03-heavy-guns.json at 2, which leaves 1 for 02-crossfire.json.
    ASSERT_TRUE(session->SetStartLevel(1));
    session->SetAutoPlay();
    session->StepSeconds(20.0);
    EXPECT_EQ(session->Summary().errorLines, 0u);
    // Shows that the edited source really was loaded and that the loader's warning reaches the
    // session, apart from the error lines counted above.
    EXPECT_EQ(session->contentWarnings().size(), 1u);
}

}  // namespace
}  // namespace outpost::content
