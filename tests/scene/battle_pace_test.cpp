// The pace of the shipped battles: the five riflemen who open each level are still standing when
// the player gets control, and in the first level they hold the line for a while, so the opening
// reads as a fight the player can join rather than one that is over before it starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "content/content_registry.h"
#include "session/game_session.h"
#include "scene/scene_builder.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "support/test_data_dir.h"
#include "support/case_printing.h"
#include "scene/game_registry.h"

namespace outpost::scene {
namespace {

namespace fs = std::filesystem;

// Lets the test player play the whole campaign in one run from the level being played, as a
// player who keeps going plays it, and checks every level is won, flag captured and the next level
// built, within 2 to 8 minutes of the level's first generation (deaths and their restarts count
// against the level). Returns the index of the level built last.
std::int32_t PlayTheWholeCampaign(session::GameSession& s) {
    s.SetAutoPlay();
    const std::size_t levels = s.content().levels.size();
    PlayerController* owner = s.scene().player.get();
    if (!owner) {
        ADD_FAILURE() << "no player";
        return -1;
    }
    // Generation times: the first of each level, and each level change.
    std::vector<double> firstBuilt;
    std::int32_t built = -1;
    GlobalEventManager::OnLevelRestart.AddListener(owner, [&] {
        if (GlobalVar::level != built) {
            built = GlobalVar::level;
            firstBuilt.push_back(s.world().time());
        }
    });
    const double limit = 8.0 * 60.0 * static_cast<double>(levels) + 60.0;
    while (firstBuilt.size() <= levels && s.world().time() < limit) s.StepSeconds(1.0);
    if (firstBuilt.size() != levels + 1) {
        ADD_FAILURE() << "the campaign was not played through: " << s.Summary().ToLine();
        return built;
    }
    for (std::size_t i = 0; i < levels; ++i) {
        const double took = firstBuilt[i + 1] - firstBuilt[i];
        EXPECT_GE(took, 120.0) << "level index " << i;
        EXPECT_LE(took, 480.0) << "level index " << i;
    }
    return built;
}

class BattlePace : public ::testing::TestWithParam<std::uint64_t> {
  protected:
    void SetUp() override {
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
    }
    void TearDown() override {
        session_.reset();
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
    // The shipped content at `level`, nobody at the stick.
    session::GameSession& Start(std::int32_t level) {
        session_.reset();
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        session::SessionOptions o;
        o.seed = GetParam();
        o.dataDir = dataDir_.string();
        std::vector<content::ContentError> errors;
        session_ = session::GameSession::Create(o, scene::GameRows(), errors);
        if (!session_) ADD_FAILURE() << (errors.empty() ? std::string("no session") : errors[0].ToString());
        EXPECT_TRUE(session_->SetStartLevel(level));
        session_->SetInputTimeline({});
        return *session_;
    }

    std::unique_ptr<session::GameSession> session_;
    fs::path dataDir_ = fs::temp_directory_path() / ("outpost-battle-pace-" + std::to_string(::getpid()));
};

TEST_P(BattlePace, TheStartingRiflemenAllStandWhenThePlayerGetsControlInEveryLevel) {
    const std::size_t levels = Start(0).content().levels.size();
    ASSERT_GE(levels, 8u);
    for (std::size_t level = 0; level < levels; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        session::GameSession& s = Start(static_cast<std::int32_t>(level));
        bool control = false;
        for (int frame = 0; frame < 7 * 60 && !control; ++frame) {
            s.StepSeconds(1.0 / 60.0);
            control = s.scene().player && s.scene().player->canControl;
        }
        ASSERT_TRUE(control);
        const session::RunSummary at = s.Summary();
        EXPECT_EQ(at.allies, 5) << at.ToLine();
        EXPECT_EQ(at.enemies, static_cast<std::int32_t>(s.content().levels[level].enemies.size())) << at.ToLine();
    }
}

TEST_P(BattlePace, InTheFirstLevelTheStartingRiflemenHoldTheLineForAWhile) {
    session::GameSession& s = Start(0);
    s.StepSeconds(12.0);
    EXPECT_EQ(s.Summary().allies, 5) << "a rifleman fell within six seconds of the player getting control";
    s.StepSeconds(8.0);
    const session::RunSummary at20 = s.Summary();
    EXPECT_GE(at20.allies, 3) << at20.ToLine();
    EXPECT_GE(at20.enemies, 5) << "the enemy's line should not crumble before the player has joined in";
}

TEST_P(BattlePace, TheTestPlayerWinsEveryLevelOfTheCampaignInARowWithinTwoToEightMinutes) {
    const std::int32_t built = PlayTheWholeCampaign(Start(0));
    EXPECT_EQ(built, 0) << "after the last level the campaign starts again at the first";
}

// Each level on its own, as a player who picks it from the start plays it: won, flag captured and
// the next level built, within 2 to 8 minutes of its first generation.
TEST_P(BattlePace, TheTestPlayerWinsEachLevelPlayedOnItsOwnWithinTwoToEightMinutes) {
    const std::size_t levels = Start(0).content().levels.size();
    for (std::size_t level = 0; level < levels; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        session::GameSession& s = Start(static_cast<std::int32_t>(level));
        s.SetAutoPlay();
        PlayerController* owner = s.scene().player.get();
        ASSERT_TRUE(owner);
        const auto playing = static_cast<std::int32_t>(level);
        double firstBuilt = -1.0, nextBuilt = -1.0;
        GlobalEventManager::OnLevelRestart.AddListener(owner, [&] {
            if (GlobalVar::level == playing && firstBuilt < 0.0) firstBuilt = s.world().time();
            if (GlobalVar::level != playing && nextBuilt < 0.0) nextBuilt = s.world().time();
        });
        while (nextBuilt < 0.0 && s.world().time() < 9.0 * 60.0) s.StepSeconds(1.0);
        ASSERT_GE(firstBuilt, 0.0);
        ASSERT_GE(nextBuilt, 0.0) << "the level was not won: " << s.Summary().ToLine();
        EXPECT_GE(nextBuilt - firstBuilt, 120.0);
        EXPECT_LE(nextBuilt - firstBuilt, 480.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BattlePace, ::testing::Values(1u, 2u, 3u));

// The campaign as phones play it: screens at 30 and 120 Hz, frames that wobble, a long frame while
// each level is built. The rules hold at any frame length, so the test player still wins every
// level in a row within 2 to 8 minutes.
OUTPOST_PRINT_CASES_BY_NAME()

struct Profiled {
    const char* name;
    session::FrameProfile profile;
};
const Profiled kProfiles[] = {
    {"Fps30", {30.0, 0.0, 0.0}},
    {"Fps120Jitter", {120.0, 0.5, 0.0}},
    {"Hitch300ms", {60.0, 0.0, 0.3}},
    {"Fps45JitterHitch", {45.0, 0.5, 0.3}},
};

class CampaignUnderFrameProfiles : public ::testing::TestWithParam<std::tuple<Profiled, std::uint64_t>> {};

TEST_P(CampaignUnderFrameProfiles, TheTestPlayerWinsEveryLevelInARowWithinTwoToEightMinutes) {
    const auto& [profiled, seed] = GetParam();
    const outpost::testing::TestDataDir dataDir("outpost-profiled");
    session::SessionOptions o;
    o.seed = seed;
    o.dataDir = dataDir.path().string();
    std::vector<content::ContentError> errors;
    auto session = session::GameSession::Create(o, scene::GameRows(), errors);
    ASSERT_TRUE(session) << (errors.empty() ? std::string("no session") : errors[0].ToString());
    session->SetFrameProfile(profiled.profile);
    PlayTheWholeCampaign(*session);
}

INSTANTIATE_TEST_SUITE_P(Profiles, CampaignUnderFrameProfiles,
                         ::testing::Combine(::testing::ValuesIn(kProfiles), ::testing::Values(1u, 2u, 3u)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_Seed" +
                                    std::to_string(std::get<1>(param.param));
                         });

}  // namespace
}  // namespace outpost::scene
