// The game as a player runs it: the real outpost window on the real clock, under the test's
// display. Its summary line, printed when the window closes, tells what was played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "session/game_session.h"
#include "gui_test_support.h"
#include "platform/storage.h"
#include "platform/ui/ui.h"
#include "render/pause_panel.h"
#include "support/game_run.h"
#include "support/test_data_dir.h"
#include "scene/game_registry.h"

namespace {

using outpost::testing::GameRun;

// The window on a display of its own, as a player has: on the test's shared display, another test's
// window taking the focus would pause this one, as it should. Each run keeps its own save.
GameRun RunWindow(const std::string& args) {
    const bool ownDisplay = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    return outpost::testing::RunGame(args, ownDisplay ? "xvfb-run -a -s '-screen 0 1280x1400x24'" : "");
}

// The number after " key=" in the summary line; -1 when absent.
int Field(const std::string& line, const std::string& key) {
    const std::string padded = " " + line;
    const auto at = padded.find(" " + key + "=");
    return at == std::string::npos ? -1 : std::atoi(padded.c_str() + at + key.size() + 2);
}

class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override { GUI_REQUIRE_GPU(); }
};

TEST_F(RealWindow, TheBattleIsFoughtWithinFortySecondsOnTheRealClock) {
    const GameRun r = RunWindow("--seconds 40 --seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string line = r.out.substr(r.out.rfind("frames="));
    ASSERT_GT(Field(line, "frames"), 0) << line;
    EXPECT_GE(std::atof(line.c_str() + line.find("time=") + 5), 39.0) << line;
    // Level 1 opens with five riflemen against six enemies: someone has fallen.
    const int allies = Field(line, "allies"), enemies = Field(line, "enemies");
    EXPECT_TRUE(allies < 5 || enemies < 6) << line;
}

TEST_F(RealWindow, TheTestPlayerWinsTheFirstLevelInTheWindow) {
    const GameRun r = RunWindow("--autoplay --seconds 175 --seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string line = r.out.substr(r.out.rfind("frames="));
    EXPECT_GE(Field(line, "wins"), 1) << line;
    EXPECT_NE(line.find(" win_times=0:"), std::string::npos) << line;
    EXPECT_EQ(Field(line, "deaths"), 0) << line;
}

// A window made small or turned on its side keeps every element of the interface on screen.
TEST(WindowSizes, EveryHudElementStaysInsideTheWindow) {
    const outpost::testing::TestDataDir dir("outpost-window-sizes");
    outpost::session::SessionOptions o;
    o.seed = 3;
    o.dataDir = dir.path().string();
    std::vector<outpost::content::ContentError> errors;
    auto session = outpost::session::GameSession::Create(o, outpost::scene::GameRows(), errors);
    ASSERT_TRUE(session);
    session->SetAutoPlay();
    session->StepSeconds(30.0);  // past the intro, tokens carried, arrows at the edges
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{720, 1280}, Size{360, 640}, Size{1280, 720}, Size{640, 360}, Size{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // What the window does on a resize: the game hears the new size, plays on, lays out.
        engine::Screen::SetSize(s.w, s.h);
        session->StepSeconds(1.0 / 60.0);
        engine::UiRegistry::Layout(s.w, s.h);
        int checked = 0;
        for (const engine::Canvas* canvas : engine::UiRegistry::canvases()) {
            if (!canvas || canvas->mode != engine::Canvas::Mode::ScreenOverlay ||
                !canvas->gameObject().activeInHierarchy())
                continue;
            std::vector<const engine::Transform*> open{&canvas->transform()};
            while (!open.empty()) {
                const engine::Transform* t = open.back();
                open.pop_back();
                if (!t->gameObject().activeInHierarchy()) continue;
                for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
                const auto* rt = t->gameObject().GetComponent<engine::RectTransform>();
                const bool drawn =
                    t->gameObject().GetComponent<engine::Image>() || t->gameObject().GetComponent<engine::Text>();
                if (!rt || !drawn || t == &canvas->transform()) continue;
                const engine::Vector4 r = rt->screenRect();
                ++checked;
                EXPECT_GE(r.x, -0.5f) << t->gameObject().name();
                EXPECT_GE(r.y, -0.5f) << t->gameObject().name();
                EXPECT_LE(r.x + r.z, s.w + 0.5f) << t->gameObject().name();
                EXPECT_LE(r.y + r.w, s.h + 0.5f) << t->gameObject().name();
            }
        }
        EXPECT_GT(checked, 3);
    }
    engine::Screen::SetSize(720, 1280);
    session.reset();
}

// The pause panel over the game: the battlefield dimmed behind it, its buttons drawn where a
// press finds them.
TEST(PausePanelOnScreen, DimsTheGameAndDrawsItsButtonsWhereTheyArePressed) {
    GUI_REQUIRE_GPU();
    const outpost::testing::TestDataDir dir("outpost-pause-shot");
    outpost::session::SessionOptions o;
    o.seed = 1;
    o.dataDir = dir.path().string();
    std::vector<outpost::content::ContentError> errors;
    auto session = outpost::session::GameSession::Create(o, outpost::scene::GameRows(), errors);
    ASSERT_TRUE(session);
    session->StepSeconds(8.0);
    engine::Screen::SetSize(720, 1280);
    outpost::render::PausePanel panel;
    panel.Layout(720, 1280);
    const gui_test::Picture playing = gui_test::Render(720, 1280, "pause_off", &panel);
    panel.Pause();
    const gui_test::Picture paused = gui_test::Render(720, 1280, "pause_on", &panel);
    auto brightness = [](engine::Vector4 c) { return c.x + c.y + c.z; };
    // A corner of the battlefield, away from the panel, is darker under it.
    EXPECT_LT(brightness(paused.At(20, 200)), 0.7f * brightness(playing.At(20, 200)));
    for (const auto& b : panel.buttons()) {
        SCOPED_TRACE(b.label);
        const engine::Vector4 edge =
            paused.At(static_cast<int>(b.rect.x + 12), static_cast<int>(b.rect.y + b.rect.w * 0.5f));
        // The button's face, not the dimmed field; Resume is the green one.
        if (b.action == outpost::render::PausePanel::Action::Resume) EXPECT_GT(edge.y, edge.x + 0.15f);
        else EXPECT_NEAR(brightness(edge), 0.62f, 0.2f);
        EXPECT_EQ(panel.HitTest({b.rect.x + 12, b.rect.y + b.rect.w * 0.5f}), b.action);
    }
    session.reset();
}

}  // namespace
