// The designers' commands through the game executable: --check lists every fault of a content
// folder at once with a verdict, --balance plays the levels with the test player and holds them
// to the pace, and the test player's skills play the same way for the same seed.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/content_copy.h"
#include "support/game_run.h"

namespace {

using outpost::testing::ContentCopy;
using outpost::testing::GameRun;
using outpost::testing::RunGame;
using Json = nlohmann::json;

// Runs the game executable once or more in each test and judges it by its exit code and by what it
// printed on its two streams. Tests that need faulty or altered content edit a ContentCopy first,
// then name its folder with --content, its path put in single quotes here because the arguments
// travel as one string. Exit code 0 stands for a good verdict, 1 for levels played but out of
// pace, and 2 for content or arguments refused. The balance tests mostly read the report as JSON
// through BalanceJson, while the skill test compares state hashes.
std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

TEST(CheckCommand, TheShippedContentChecksOut) {
    const GameRun r = RunGame("--check");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The level count is part of the expected text, so adding or removing a shipped level means
    // changing it here.
    EXPECT_NE(r.out.find("checks out: 8 levels, 0 faults"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

// The three faults differ in kind and sit in three files: a value out of range, an unknown key and
// a position that cannot be walked to. A check that stopped at the first fault, or skipped the
// bakes once a file had failed, would miss one of the messages.
TEST(CheckCommand, ListsEveryFaultOfEveryFileAtOnceTheNavigationBakesIncluded) {
    ContentCopy content("outpost-check");
    content.Edit("game.json", [](Json& g) { g["player"]["maxHealth"] = -3; });
    // The right key stays beside the misspelt one, so the unknown key is the fault and not a
    // missing enemy list.
    content.Edit("levels/02-crossfire.json", [](Json& l) { l["enemys"] = l["enemies"]; });
    // A wall across the whole field in front of the battle line: its positions cannot be walked to.
    content.Edit("levels/01-first-line.json", [](Json& l) {
        // Centred on x 0 and 30 wide, the wall runs from x -15 to 15; its 0.6 of depth covers z
        // 25.7 to 26.3.
        l["obstacles"].push_back({{"model", "none"}, {"center", {0, 0.5, 26}}, {"size", {30, 1, 0.6}}});
    });
    const GameRun r = RunGame("--check --content " + Quoted(content.dir()));
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_NE(r.err.find("game.json: /player/maxHealth:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("02-crossfire.json: /enemys: unknown key"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("01-first-line.json: /soldierPositions/0: cannot be reached"), std::string::npos) << r.err;
    // One verdict line, on standard output.
    EXPECT_NE(r.out.find("faults in 3 files; the game would not start"), std::string::npos) << r.out;
    // The faults go to the error stream, so a single newline here shows that none of them leaked
    // into the verdict.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST(CheckCommand, RefusesWhatItCannotCheckAndWhatDoesNotGoWithIt) {
    struct Case {
        const char* args;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"--check --content /nonexistent-outpost-folder", 2, "is not a content folder"},
        {"--check --headless --seconds 3", 2, "plays nothing itself"},
        {"--check --level 2", 2, "checks every level"},
        {"--check --balance", 2, "cannot be used together"},
        {"--watch --headless --seconds 3", 2, "--watch needs the window"},
        {"--watch --record r.rec", 2, "--watch and --record"},
        {"--balance --skill clumsy", 2, "--skill must be expert, casual or novice"},
        {"--balance --seeds 5-1", 2, "--seeds must be a range"},
        {"--balance --jobs 0", 2, "--jobs must be a whole number"},
        {"--seeds 1-3", 2, "need --balance"},
        {"--plan-view x.png", 2, "needs --level N"},
        {"--headless --seconds 1 --skill casual", 2, "--skill needs --balance or --autoplay"},
        {"--write-schemas --level 1", 2, "--level does not go with it"},
        {"--write-schemas --check", 2, "cannot be used together"},
        {"--write-schemas --content /nonexistent-outpost-folder", 2, "/nonexistent-outpost-folder/schema/"},
    };
    for (const Case& c : cases) {
        const GameRun r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.out << r.err;
        // Both streams are searched as one text, since these cases fix the message and the exit
        // code but not the stream.
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << c.args << "\n" << r.out << r.err;
    }
}

TEST(WriteSchemasCommand, PutsTheRowsPartsIntoAStaleSchemaAndLeavesTheRestAsWritten) {
    ContentCopy content("outpost-write-schemas");
    const std::filesystem::path schema = content.dir() / "schema" / "game.schema.json";
    Json stale;
    std::ifstream(schema) >> stale;
    // Copied before the edits below, as the measure of what the command must restore.
    const Json shipped = stale;
    stale["properties"]["weapons"]["maxItems"] = 3;                     // a kind short
    // Erases by index, so this relies on the armory being second in the shipped list.
    stale["$defs"]["building"]["properties"]["type"]["enum"].erase(1);  // the armory gone
    stale["$defs"]["weapon"]["properties"]["damage"]["description"] = "Hand-written.";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the game reads it.
    std::ofstream(schema) << stale.dump(2) << "\n";
    const GameRun r = RunGame("--write-schemas --content " + Quoted(content.dir()));
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("game.schema.json: its weapon, pool and building parts rewritten"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("level.schema.json: follows the rows"), std::string::npos) << r.out;
    Json written;
    std::ifstream(schema) >> written;
    EXPECT_EQ(written["properties"]["weapons"], shipped["properties"]["weapons"]);
    EXPECT_EQ(written["$defs"]["building"]["properties"]["type"], shipped["$defs"]["building"]["properties"]["type"]);
    // This edit lies in the weapon definition yet outside what comes from the rows, so the rewrite
    // must carry it over.
    EXPECT_EQ(written["$defs"]["weapon"]["properties"]["damage"]["description"], "Hand-written.");
    // A second run must find nothing to do: the command's own output counts as up to date,
    // hand-written description included.
    const GameRun again = RunGame("--write-schemas --content " + Quoted(content.dir()));
    EXPECT_NE(again.out.find("game.schema.json: follows the rows"), std::string::npos) << again.out;
}

// expectedExit -1: either verdict (a poorer skill may well play a level out of its pace).
Json BalanceJson(const std::string& args, int expectedExit = 0) {
    const GameRun r = RunGame("--balance --json " + args);
    if (expectedExit >= 0) {
        EXPECT_EQ(r.exitCode, expectedExit) << args << "\n" << r.out << r.err;
    }
    // Holds for -1 too: a run that was refused with 2 or that crashed is no verdict. These are
    // EXPECTs because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << args << "\n" << r.out << r.err;
    // With exceptions turned off, text that is not JSON comes back as a discarded value, which the
    // next line reports along with the output.
    Json j = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    return j;
}

TEST(BalanceCommand, PrintsATableOfEveryLevelAndKeepsThePace) {
    const GameRun r = RunGame("--balance --seeds 1-2 --jobs 4");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("first win min/med/max"), std::string::npos) << r.out;
    for (const char* name : {"First line", "Crossfire", "Fortress"})
        EXPECT_NE(r.out.find(name), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("every level won within the pace"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("out of pace"), std::string::npos) << r.out;
}

TEST(BalanceCommand, RunsInParallelJobsGiveWhatTheSameRunsGiveOneAfterAnother) {
    const Json parallel = BalanceJson("--level 1 --seeds 1-3 --jobs 3 --skill casual");
    const Json serial = BalanceJson("--level 1 --seeds 1-3 --jobs 1 --skill casual");
    ASSERT_EQ(parallel["runs"].size(), 3u) << parallel.dump(2);
    // The arrays are compared in order, so runs must be listed the same way whichever job finishes
    // first. The whole reports could not be equal, as they also state the number of jobs.
    EXPECT_EQ(parallel["runs"], serial["runs"]);
    EXPECT_EQ(parallel["jobs"], 3);
    const Json& level = parallel["levels"][0];
    // --level counts from 0, so 1 is the second level.
    EXPECT_EQ(level["name"], "Crossfire");
    EXPECT_EQ(level["won"], 3);
    EXPECT_LE(level["firstWinSeconds"]["min"].get<double>(), level["firstWinSeconds"]["median"].get<double>());
}

TEST(BalanceCommand, ALevelMadeTooHardIsNotWonAndExitsOne) {
    ContentCopy content("outpost-balance-hard");
    // Enemies a hundred times as tough as the first level's: nobody wins it in fifteen minutes.
    content.Edit("levels/01-first-line.json", [](Json& l) {
        // Sets one flat health for every enemy entry, whatever it had before.
        for (Json& e : l["enemies"]) e["health"] = 1000000;
    });
    // The same level is 0 on the command line and "level 1" in the printed verdict.
    const GameRun r = RunGame("--balance --level 0 --seeds 1-2 --jobs 2 --content " + Quoted(content.dir()));
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("out of pace: level 1 (First line): 2 of 2 runs not won within 15:00"), std::string::npos)
        << r.out;
}

TEST(BalanceCommand, HoldsEachLevelToThePaceGameJsonDeclares) {
    ContentCopy content("outpost-balance-pace");
    // The first level takes the test player over two minutes: a pace of at most one is broken.
    content.Edit("game.json", [](Json& g) { g["pace"] = {{"minSeconds", 10}, {"maxSeconds", 60}}; });
    // Exit code 1 is expected: the content is valid and the run is played, but it misses the pace.
    const Json j = BalanceJson("--level 0 --seeds 1-1 --content " + Quoted(content.dir()), 1);
    EXPECT_EQ(j["pace"]["maxSeconds"], 60);
    EXPECT_EQ(j["levels"][0]["inPace"], false);
    EXPECT_NE(j["levels"][0]["outOfPace"].get<std::string>().find("slower than the pace's 1:00"), std::string::npos);

    // Replaces both bounds at once. With 300 above 200 the pace itself is a content fault, so
    // --check answers 2 where --balance answered 1.
    content.Edit("game.json", [](Json& g) { g["pace"] = {{"minSeconds", 300}, {"maxSeconds", 200}}; });
    const GameRun bad = RunGame("--check --content " + Quoted(content.dir()));
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("/pace/maxSeconds: must be greater than minSeconds"), std::string::npos) << bad.err;
}

TEST(PlaySkill, EachSkillPlaysTheSameForTheSameSeedAndTheSkillsPlayApart) {
    // An empty skill leaves the flag out, which gives the hash of the default player.
    auto hashOf = [](const std::string& skill, int seed) {
        const GameRun r = RunGame("--headless --autoplay --seconds 240 --seed " + std::to_string(seed) +
                                  (skill.empty() ? "" : " --skill " + skill));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return outpost::testing::HashOf(r.out);
    };
    const std::string expert = hashOf("", 4);
    EXPECT_EQ(hashOf("expert", 4), expert);  // expert is the test player as it always was
    const std::string casual = hashOf("casual", 4), novice = hashOf("novice", 4);
    EXPECT_EQ(hashOf("casual", 4), casual);
    EXPECT_EQ(hashOf("novice", 4), novice);
    // Differing hashes show only that the skills play differently; which one plays better is for
    // the next test.
    EXPECT_NE(casual, expert);
    EXPECT_NE(novice, casual);
    EXPECT_NE(hashOf("casual", 5), casual);
}

TEST(PlaySkill, APoorerThumbWinsTheLaterLevelsLater) {
    const Json expert = BalanceJson("--level 4 --seeds 1-3 --jobs 3 --skill expert");
    // The novice may miss the pace, so exit code 1 is accepted as well. Medians over three seeds
    // keep one odd run from deciding the comparison.
    const Json novice = BalanceJson("--level 4 --seeds 1-3 --jobs 3 --skill novice", -1);
    EXPECT_GT(novice["levels"][0]["firstWinSeconds"]["median"].get<double>(),
              expert["levels"][0]["firstWinSeconds"]["median"].get<double>());
}

}  // namespace
