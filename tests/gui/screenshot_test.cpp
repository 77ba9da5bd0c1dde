// The game itself, run by its command line: `outpost --screenshot` plays a few seconds of the first
// level with a scripted thumb on the joystick, and the picture is checked as a player would see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "gui_test_support.h"

namespace fs = std::filesystem;

namespace {

struct Shot : gui_test::Picture {
    int exitCode = -1;
    std::string output;
    // Colour at x, y with y counted from the bottom, in 0..1.
    engine::Vector3 At(int x, int y) const { return engine::Vector3(Picture::At(x, y)); }
};

class GameScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        GUI_REQUIRE_GPU();
        dir = fs::temp_directory_path() / ("outpost_gui_game_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the game binary; the timeline holds the joystick for the run's last seconds.
    Shot Run(double seconds, const std::string& timeline) {
        const fs::path input = dir / "input.json";
        std::ofstream(input) << timeline;
        const fs::path png = dir / "shot.png";
        const std::string command = std::string(OUTPOST_BINARY) + " --screenshot " + png.string() + " --seconds " +
                                    std::to_string(seconds) + " --seed 3 --data-dir " + (dir / "data").string() +
                                    " --input " + input.string() + " 2>&1";
        Shot shot;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe)) shot.output += buffer;
            const int status = ::pclose(pipe);
            shot.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        static_cast<gui_test::Picture&>(shot) = gui_test::LoadPng(png.string());
        if (const char* keep = std::getenv("OUTPOST_GUI_PICTURES"); keep && *keep)
            fs::copy_file(png, fs::path(keep) / "game_screenshot.png", fs::copy_options::overwrite_existing);
        return shot;
    }

    fs::path dir;
};

bool Saturated(engine::Vector3 c) {
    const float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z});
    return hi - lo > 0.45f;
}

bool IsPack(engine::Vector3 c) { return c.x > 0.75f && c.y > 0.3f && c.y < 0.6f && c.z < 0.3f; }

bool IsShirt(engine::Vector3 c) { return c.z > 0.55f && c.z > c.x + 0.3f && c.z > c.y + 0.15f; }

struct PlayerSpot {
    int cells = 0;
    double x = 0, y = 0;
};

// Mean centre of the 32 px cells that hold both pack and shirt colours.
PlayerSpot FindPlayer(const Shot& shot) {
    constexpr int kCell = 32;
    PlayerSpot spot;
    for (int cy = 0; cy + kCell <= shot.height; cy += kCell / 2)
        for (int cx = 0; cx + kCell <= shot.width; cx += kCell / 2) {
            int pack = 0, shirt = 0;
            for (int y = cy; y < cy + kCell; ++y)
                for (int x = cx; x < cx + kCell; ++x) {
                    const engine::Vector3 c = shot.At(x, y);
                    pack += IsPack(c);
                    shirt += IsShirt(c);
                }
            if (pack >= 8 && shirt >= 8) {
                ++spot.cells;
                spot.x += cx + kCell / 2;
                spot.y += cy + kCell / 2;
            }
        }
    if (spot.cells) {
        spot.x /= spot.cells;
        spot.y /= spot.cells;
    }
    return spot;
}

float Luma(engine::Vector3 c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }

// Of 36 points around where the thumb rests (a fifth of the way up, mid-width), those where a
// ring of the joystick's radius (90 px on a 720-wide phone) is lighter than the field just
// outside it.
int RingPoints(const Shot& shot) {
    const int cx = shot.width / 2, cy = static_cast<int>(shot.height * 0.2f);
    int n = 0;
    for (int a = 0; a < 36; ++a) {
        const double t = a * 3.14159265 / 18.0;
        auto at = [&](double r) {
            return shot.At(cx + static_cast<int>(r * std::cos(t)), cy + static_cast<int>(r * std::sin(t)));
        };
        float rim = 0.0f;
        for (double r = 82; r <= 94; r += 2) rim = std::max(rim, Luma(at(r)));
        if (rim > Luma(at(125)) + 0.08f) ++n;
    }
    return n;
}

TEST_F(GameScreenshot, AfterTheIntroThePlayerStandsMidScreenUnderTheBalanceBarWithTheJoystickHeld) {
    // Control comes 6 s in; from 7.5 s the thumb pushes right, so the player runs and the camera follows.
    const Shot shot = Run(9.0, R"({ "timeline": [ { "time": 7.5, "axes": { "Horizontal": 1, "Vertical": 0 } } ] })");
    ASSERT_EQ(shot.exitCode, 0) << shot.output;
    ASSERT_EQ(shot.width, 720);
    ASSERT_EQ(shot.height, 1280);

    // Not blank: a lit field with models has many shades.
    std::set<int> colours;
    for (std::size_t i = 0; i + 2 < shot.rgba.size(); i += 4 * 101)
        colours.insert((shot.rgba[i] >> 3) << 10 | (shot.rgba[i + 1] >> 3) << 5 | (shot.rgba[i + 2] >> 3));
    EXPECT_GE(colours.size(), 30u);

    // The balance bar spans the top middle: a band of strong colour 70 px below the top edge,
    // while the field below it is not that colour.
    int barPixels = 0;
    for (int x = 160; x < 560; x += 4)
        if (Saturated(shot.At(x, shot.height - 70))) ++barPixels;
    EXPECT_GT(barPixels, 90) << "the bar is drawn across the top";
    EXPECT_FALSE(Saturated(shot.At(20, shot.height - 70))) << "the bar leaves the screen's edges to the field";

    // The joystick: a light ring around the thumb's resting place, its knob pushed to the right.
    EXPECT_GT(RingPoints(shot), 28) << "the joystick's ring sits where the thumb rests";
    const engine::Vector3 knob = shot.At(shot.width / 2 + 90, static_cast<int>(shot.height * 0.2f));
    EXPECT_GT(Luma(knob), 0.9f) << "the knob is pushed to the ring's right edge";

    // The player is near the middle of the screen: the follow camera keeps him there once the
    // intro's flight is over. He is where the orange of his pack meets the blue of his shirt (a
    // danger zone is orange too, an ally's vest blue too, but neither has the other beside it).
    const PlayerSpot spot = FindPlayer(shot);
    ASSERT_GT(spot.cells, 0) << "the player is on screen";
    EXPECT_NEAR(spot.x, shot.width / 2.0, shot.width * 0.1);
    EXPECT_NEAR(spot.y, shot.height / 2.0, shot.height * 0.1);
}

TEST_F(GameScreenshot, DuringTheIntroTheCameraLooksAtTheEnemyLineFromFarOut) {
    const Shot shot = Run(1.0, R"({ "timeline": [] })");
    ASSERT_EQ(shot.exitCode, 0) << shot.output;
    ASSERT_FALSE(shot.rgba.empty());
    // Below the balance bar: the enemies' red vests are in view, the player is not.
    int red = 0;
    for (int y = 0; y < shot.height - 160; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const engine::Vector3 c = shot.At(x, y);
            if (c.x > 0.55f && c.y < 0.3f && c.z < 0.3f) ++red;
        }
    EXPECT_GT(red, 300) << "the enemy soldiers stand in the flying camera's view";
    EXPECT_EQ(FindPlayer(shot).cells, 0) << "the player, far behind at the base, is out of view";
    EXPECT_LT(RingPoints(shot), 12) << "no thumb, no joystick";
}

TEST_F(GameScreenshot, AMissingFontIsAClearError) {
    const std::string command = "OUTPOST_FONT=/nonexistent/font.ttf " + std::string(OUTPOST_BINARY) + " --screenshot " +
                                (dir / "x.png").string() + " --seconds 0.1 --data-dir " + (dir / "data").string() +
                                " 2>&1";
    std::string output;
    int status = -1;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        status = ::pclose(pipe);
    }
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("DejaVu Sans"), std::string::npos) << output;
}

}  // namespace
