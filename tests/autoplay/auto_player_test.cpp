// The test player's spending: it feeds a barracks only while the soldier it would make still finds
// a battle position of his class; with the line full it keeps its tokens rather than send a
// soldier out with nowhere to go.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "buildings/barracks.h"
#include "buildings/building.h"
#include "buildings/hospital.h"
#include "autoplay/auto_player.h"
#include "core/object_pooler.h"
#include "content/content_registry.h"
#include "session/game_session.h"
#include "scene/scene_builder.h"
#include "platform/log.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "player/player_stacking.h"
#include "units/units_manager.h"
#include "support/case_printing.h"
#include "scene/game_registry.h"

namespace outpost::autoplay {
namespace {

namespace fs = std::filesystem;

OUTPOST_PRINT_CASES_BY_NAME()

struct FeedCase {
    const char* name;
    int positionsLeft;  // free positions of the riflemen's line once the extra soldiers are out
    bool feeds;         // the player goes to feed the riflemen's barracks
};

// A session at the first level, with its own data folder.
class AutoPlayerSession : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        session::SessionOptions o;
        o.seed = 1;
        o.dataDir = dataDir_.string();
        std::vector<content::ContentError> errors;
        session_ = session::GameSession::Create(o, scene::GameRows(), errors);
        ASSERT_TRUE(session_) << (errors.empty() ? std::string("no session") : errors[0].ToString());
        ASSERT_TRUE(session_->SetStartLevel(0));
    }
    void TearDown() override {
        session_.reset();
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }

    Building* ById(const std::string& id) {
        const auto& list = session_->content().buildings;
        for (std::size_t i = 0; i < list.size() && i < session_->scene().buildings.size(); ++i)
            if (list[i].id == id) return session_->scene().buildings[i].get();
        return nullptr;
    }

    std::unique_ptr<session::GameSession> session_;
    fs::path dataDir_ = fs::temp_directory_path() / ("outpost-auto-player-" + std::to_string(::getpid()));
};

class AutoPlayerFeeding : public AutoPlayerSession, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(AutoPlayerFeeding, FeedsTheRiflemensBarracksOnlyWhileTheLineHasRoom) {
    const FeedCase c = GetParam();
    session::GameSession& s = *session_;
    s.SetInputTimeline({});
    // The intro: the five starting riflemen take their posts.
    s.StepSeconds(6.5);
    UnitsManager* units = UnitsManager::instance.get();
    ASSERT_TRUE(units);
    // The riflemen's barracks and the hospital stand open, nothing else is for sale.
    Building* barracks = ById("barracks");
    Building* hospital = ById("hospital");
    ASSERT_TRUE(barracks && hospital);
    barracks->PurchasedBuild();
    hospital->PurchasedBuild();
    // Soldiers from a building fill the line up to the room the case leaves.
    int free = 0;
    for (const SoldierPosition& p : units->soldierPositions) free += p.isFree ? 1 : 0;
    ASSERT_GE(free, c.positionsLeft);
    for (int i = 0; i < free - c.positionsLeft; ++i)
        units->SpawnSoldier(barracks->transform().position(), SoldierClass::Soldier);
    int left = 0;
    for (const SoldierPosition& p : units->soldierPositions) left += p.isFree ? 1 : 0;
    ASSERT_EQ(left, c.positionsLeft);

    engine::LogCapture log;
    s.SetAutoPlay();
    bool fed = false;
    // Long enough to gather the five tokens of the pile and spend them; short enough that no
    // starting rifleman has fallen and been carried off, which would free a position.
    for (int frame = 0; frame < 5 * 60; ++frame) {
        s.StepSeconds(1.0 / 60.0);
        fed = fed || s.autoPlayer()->activity() == "feed:barracks";
    }
    const PlayerController& pc = *s.scene().player;
    EXPECT_EQ(fed, c.feeds) << s.Summary().ToLine();
    if (c.feeds) {
        EXPECT_GT(barracks->curTokens, 0);
    } else {
        EXPECT_EQ(barracks->curTokens, 0);
        EXPECT_GE(pc.playerStacking->tokenCount, 5) << "the pile's tokens are kept for later";
    }
    EXPECT_FALSE(log.Contains("НЕТУ СВОБОДНЫХ ТОЧЕК"));
}

INSTANTIATE_TEST_SUITE_P(Table, AutoPlayerFeeding,
                         ::testing::Values(FeedCase{"LineFull", 0, false}, FeedCase{"OnePositionLeft", 1, true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A marker is fled the frame after it starts, whatever else plays, and forgotten once its emitter
// stops, though the marker itself stays shown; a marker started again in the same copy is fled again.
TEST_F(AutoPlayerSession, FleesAMarkerFromItsStartUntilItsEmitterStops) {
    session::GameSession& s = *session_;
    s.SetInputTimeline({});
    s.StepSeconds(6.5);
    s.SetAutoPlay();
    s.StepSeconds(0.5);
    ObjectPooler* pooler = ObjectPooler::Instance.get();
    ASSERT_TRUE(pooler);
    auto markOnPlayer = [&](float seconds) {
        // Too wide to leave before it ends.
        pooler->SpawnDangerZone(s.scene().player->transform().position(), 40.0f, seconds);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        markOnPlayer(1.0f);
        s.StepSeconds(1.0 / 60.0);
        EXPECT_EQ(s.autoPlayer()->activity(), "danger");
        s.StepSeconds(0.5);
        EXPECT_EQ(s.autoPlayer()->activity(), "danger");
        s.StepSeconds(0.6);
        EXPECT_NE(s.autoPlayer()->activity(), "danger");
        // Every copy of the pool used once, so the next round starts a copy that showed before.
        for (std::size_t i = 0; i < pooler->poolDictionary.at(pooler->DangerZoneParticle).size(); ++i)
            pooler->SpawnDangerZone({200.0f, 0.0f, 200.0f}, 0.1f, 0.01f);
        s.StepSeconds(0.1);
        EXPECT_NE(s.autoPlayer()->activity(), "danger");
    }
}

}  // namespace
}  // namespace outpost::autoplay
