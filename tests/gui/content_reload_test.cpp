// --watch in the real window: a designer saves a content file while the game runs. A good edit
// rebuilds the level from the new content, a broken one keeps the old content playing and shows
// the faults, and the next good edit recovers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "gui_test_support.h"
#include "render/font_atlas.h"
#include "render/screen_notice.h"
#include "render/ui_builder.h"
#include "support/content_copy.h"
#include "support/game_run.h"
#include "support/test_data_dir.h"

namespace {

using outpost::testing::ContentCopy;
using Json = nlohmann::json;

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Waits until the file holds `what` at least `count` times; false after `seconds`.
bool WaitForText(const std::filesystem::path& file, const std::string& what, int count, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (Occurrences(outpost::testing::ReadAll(file), what) >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void SetHospitalPrice(Json& game, int price) {
    for (Json& b : game["buildings"])
        if (b["id"] == "hospital") b["buyZone"]["price"] = price;
}

TEST(ContentReload, AGoodEditRebuildsTheLevelABrokenOneKeepsTheOldContentPlayingAndTheNextGoodOneRecovers) {
    GUI_REQUIRE_GPU();
    ContentCopy content("outpost-watch");
    outpost::testing::TestDataDir data("outpost-watch-data");
    const std::filesystem::path err = data.path() / "stderr.txt";
    // A display of its own, so that no other test's window takes the focus and pauses this one.
    const bool ownDisplay = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    const std::string command = std::string(ownDisplay ? "xvfb-run -a -s '-screen 0 1280x1400x24' " : "") + "'" +
                                OUTPOST_BINARY + "' --watch --seconds 30 --content '" + content.dir().string() +
                                "' --data-dir '" + (data.path() / "save").string() + "' 2>'" + err.string() + "'";
    FILE* game = ::popen(command.c_str(), "r");
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(WaitForText(err, "watching", 1, 30.0)) << outpost::testing::ReadAll(err);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // A good edit: the hospital's buy zone asks for 9 tokens instead of 5.
    content.Edit("game.json", [](Json& g) { SetHospitalPrice(g, 9); });
    EXPECT_TRUE(WaitForText(err, "content reloaded", 1, 10.0)) << outpost::testing::ReadAll(err);

    // A broken edit: the game says what is wrong, where, and plays on.
    content.Edit("game.json", [](Json& g) { g["player"]["maxHealth"] = "lots"; });
    EXPECT_TRUE(WaitForText(err, "plays on with the content it had", 1, 10.0)) << outpost::testing::ReadAll(err);

    // The next good edit recovers, with another price to show it is the new content that plays.
    content.Edit("game.json", [](Json& g) {
        g["player"]["maxHealth"] = 300;
        SetHospitalPrice(g, 11);
    });
    EXPECT_TRUE(WaitForText(err, "content reloaded", 2, 10.0)) << outpost::testing::ReadAll(err);

    std::string out;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, game)) out += buf;
    const int status = ::pclose(game);
    const std::string log = outpost::testing::ReadAll(err);
    // In the sanitized build the leak checker may itself crash as the game ends, stopping the GL
    // driver's threads on a loaded machine. That is no finding about the game, whose run is judged
    // below by what it printed; a leak or any other report still fails here.
    const bool checkerCrashed = log.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
                                log.find("==ERROR: ") == std::string::npos &&
                                log.find("runtime error:") == std::string::npos;
    if (checkerCrashed) std::cerr << "the leak checker crashed as the game ended; its run is judged by its output\n";
    else ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out << log;
    EXPECT_NE(log.find("game.json: /player/maxHealth: must be an integer"), std::string::npos) << log;
    ASSERT_NE(out.find("frames="), std::string::npos) << out << log;
    const std::string summary = out.substr(out.rfind("frames="));
    EXPECT_NE(summary.find(" zone.hospital=11 "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" reloads=2 reload_faults=1 "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" level=0 "), std::string::npos) << summary;
}

TEST(ScreenNotice, FaultLinesWrapInsideTheScreenAndTheirCharactersAreAllDrawn) {
    outpost::render::FontAtlas font;
    const std::string path = outpost::render::FontAtlas::FindFont();
    if (path.empty() || !font.Load(path, nullptr)) GTEST_SKIP() << "no interface font";
    const std::string fault =
        "content/levels/03-heavy-guns.json: /fireSources/0/recharge: must be a number > 0 and ≤ 3600 (got 0)";
    for (float width : {200.0f, 400.0f, 1000.0f}) {
        const auto lines = outpost::render::WrapText(font, fault, 20.0f, width);
        std::string joined;
        for (const auto& l : lines) {
            EXPECT_LE(font.Measure(l) * 20.0f / outpost::render::FontAtlas::kBaseSize, width + 0.5f) << l;
            joined += l;
        }
        // Nothing is lost but the spaces where a line was broken.
        std::string a, b;
        for (char c : fault)
            if (c != ' ') a += c;
        for (char c : joined)
            if (c != ' ') b += c;
        EXPECT_EQ(a, b);
    }
    outpost::render::UiBatch ui;
    outpost::render::ScreenNotice notice;
    notice.faults.assign(40, fault);  // more than fit: the panel ends with how many are left out
    outpost::render::BuildScreenNotice(font, notice, 720, 1280, ui);
    EXPECT_GT(ui.quads(), 200);
    for (std::size_t i = 0; i < ui.vertices.size(); ++i) {
        EXPECT_GE(ui.vertices[i].x, 0.0f);
        EXPECT_LE(ui.vertices[i].x, 720.0f);
        EXPECT_LE(ui.vertices[i].y, 1280.0f * 0.55f);
    }
}

}  // namespace
