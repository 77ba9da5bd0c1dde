// A scripted run of the shipped content without a window: after the intro the player walks onto
// the starting token pile, takes its five tokens, walks into the barracks' buy zone and pays them
// in. Once in-process, where each step can be watched, and once through the game executable,
// where only its summary line is seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "buildings/buy_zone.h"
#include "content/content_registry.h"
#include "session/game_session.h"
#include "content/input_timeline.h"
#include "scene/scene_builder.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "capture/fucking_flag.h"
#include "platform/time.h"
#include "platform/ui/ui.h"
#include "player/player_controller.h"
#include "player/player_stacking.h"
#include "scene/game_registry.h"

namespace outpost::app {
namespace {

const std::string kTimeline = OUTPOST_SOURCE_DIR "/tests/app/pile_to_barracks.json";
constexpr std::size_t kBarracks = 0;  // first building of content/game.json, price 10
const engine::Vector3 kPile{0.0f, 0.0f, 24.5f};

class HeadlessScenario : public ::testing::Test {
  protected:
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("outpost-app-test-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    std::unique_ptr<session::GameSession> session;
};

TEST_F(HeadlessScenario, TheStartingPileIsCarriedIntoTheBarracksZoneTokenByToken) {
    std::vector<content::ContentError> errors;
    std::vector<engine::ScriptedInput::Entry> timeline = content::LoadInputTimeline(kTimeline, errors);
    ASSERT_TRUE(errors.empty()) << errors[0].ToString();
    session::SessionOptions options;
    options.seed = 7;
    options.dataDir = dataDir.string();
    session = session::GameSession::Create(options, scene::GameRows(), errors);
    ASSERT_TRUE(session) << errors[0].ToString();
    session->SetInputTimeline(timeline);

    PlayerController& player = *session->scene().player;
    BuyZone& zone = *session->scene().buyZones[kBarracks];
    ASSERT_EQ(zone.price, 10);

    // Game times at which the stack grew and at which the zone's price went down.
    std::vector<double> taken, paid;
    std::int32_t lastTokens = 0, lastPrice = zone.price;
    bool controlBeforeIntroEnds = false;
    float closestToPile = 1e9f;
    while (engine::Time::time() < 12.0f) {
        session->StepSeconds(1.0 / 60.0);
        const double t = engine::Time::timeAsDouble();
        if (t < 5.99 && player.canControl) controlBeforeIntroEnds = true;
        const std::int32_t tokens = player.playerStacking->tokenCount;
        if (tokens > lastTokens) taken.push_back(t);
        if (zone.curPrice < lastPrice) paid.push_back(t);
        if (tokens > 0 && paid.empty()) {
            const engine::Vector3 d = player.transform().position() - kPile;
            closestToPile = std::min(closestToPile, std::sqrt(d.x * d.x + d.z * d.z));
        }
        lastTokens = tokens;
        lastPrice = zone.curPrice;
    }

    EXPECT_FALSE(controlBeforeIntroEnds);
    // The five tokens of the pile, at most one per 0.1 s cooldown, taken standing on the pile.
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_GT(taken.front(), 6.0);
    for (std::size_t i = 1; i < taken.size(); ++i) {
        EXPECT_GE(taken[i] - taken[i - 1], 0.1 - 1e-6) << "token " << i;
        EXPECT_LE(taken[i] - taken[i - 1], 0.15) << "token " << i;
    }
    EXPECT_LT(closestToPile, 1.0f);

    // Paid in one token per contact tick (every 8 physics steps of 0.02 s).
    ASSERT_EQ(paid.size(), 5u);
    for (std::size_t i = 1; i < paid.size(); ++i) {
        EXPECT_GE(paid[i] - paid[i - 1], 0.15 - 1e-6) << "payment " << i;
        EXPECT_LE(paid[i] - paid[i - 1], 0.19) << "payment " << i;
    }

    // What the player sees and what the run reports: five tokens spent, the label lowered by five,
    // the barracks still closed.
    EXPECT_EQ(player.playerStacking->tokenCount, 0);
    EXPECT_EQ(zone.curPrice, 5);
    ASSERT_TRUE(zone.priceText);
    EXPECT_EQ(zone.priceText->text, "5");
    const session::RunSummary summary = session->Summary();
    EXPECT_EQ(summary.tokens, 0);
    EXPECT_EQ(summary.buildingsOpen, 0);
    ASSERT_GT(summary.zonePrices.size(), kBarracks);
    EXPECT_EQ(summary.zonePrices[kBarracks], (std::pair<std::string, std::int32_t>("barracks", 5)));
    for (std::size_t i = 0; i < summary.zonePrices.size(); ++i) {
        if (i == kBarracks) continue;
        EXPECT_EQ(summary.zonePrices[i].second, session->content().buildings[i].buyZone.price)
            << summary.zonePrices[i].first;
    }
    EXPECT_EQ(summary.errorLines, 0u);
}

// The shipped scene's flag: once the level is complete, standing in its zone captures it and the
// next level follows about 9 seconds after the touch.
TEST_F(HeadlessScenario, StandingInTheOpenFlagZoneBringsTheNextLevel) {
    std::vector<content::ContentError> errors;
    session::SessionOptions options;
    options.seed = 3;
    options.dataDir = dataDir.string();
    session = session::GameSession::Create(options, scene::GameRows(), errors);
    ASSERT_TRUE(session) << errors[0].ToString();
    session->StepSeconds(7.0);
    FuckingFlag* flag = session->scene().flag.get();
    ASSERT_TRUE(flag);
    ASSERT_TRUE(flag->winParent);
    PlayerController& player = *session->scene().player;
    ASSERT_TRUE(player.canControl);

    GlobalEventManager::LevelComplete();  // as the last enemy's fall raises it
    EXPECT_EQ(GlobalVar::level, 1);
    ASSERT_TRUE(flag->winParent->activeInHierarchy());
    const engine::GameObject* levelBefore = &session->scene().levelManager->levelData->gameObject();

    player.Teleporting(flag->winParent->transform().position());
    double touched = -1.0;
    for (int frame = 0; frame < 30 && touched < 0.0; ++frame) {
        session->StepSeconds(1.0 / 60.0);
        if (!player.canControl) touched = engine::Time::timeAsDouble();
    }
    ASSERT_GE(touched, 0.0) << "the zone did not react to the player";
    while (engine::Time::timeAsDouble() < touched + 8.9) session->StepSeconds(1.0 / 60.0);
    EXPECT_EQ(&session->scene().levelManager->levelData->gameObject(), levelBefore);
    EXPECT_NEAR(flag->flagTrans->position().y, flag->upFlagY, 1e-4f);  // the allied flag is up
    while (engine::Time::timeAsDouble() < touched + 9.1) session->StepSeconds(1.0 / 60.0);
    EXPECT_NE(&session->scene().levelManager->levelData->gameObject(), levelBefore);
    EXPECT_FALSE(flag->winParent->activeInHierarchy());
    EXPECT_EQ(session->Summary().level, 1);
}

// Runs a command and returns what it printed on its standard output, with its exit status.
std::string RunCommand(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    status = ::pclose(pipe);
    return out;
}

TEST_F(HeadlessScenario, TheGameExecutableReportsTheSameRunInItsSummary) {
    const std::string base = std::string("'") + OUTPOST_BINARY + "' --headless --seconds 12 --seed 7 --input '" +
                             kTimeline + "' --data-dir '" + dataDir.string() + "'";
    int status = 0;
    const std::string first = RunCommand(base, status);
    ASSERT_EQ(status, 0) << first;
    EXPECT_NE(first.find(" tokens=0 "), std::string::npos) << first;
    EXPECT_NE(first.find(" zone.barracks=5 "), std::string::npos) << first;
    EXPECT_NE(first.find(" zone.hospital=5 "), std::string::npos) << first;
    EXPECT_NE(first.find(" log_error=0 "), std::string::npos) << first;
    EXPECT_NE(first.find("frames=720 "), std::string::npos) << first;

    // The same seed and the same input give the same run, down to the state hash.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    const std::string second = RunCommand(base, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace outpost::app
