// The first steps of a new game, in the shipped content: the pointer leads to the field's tokens,
// then to a buy zone once tokens are carried, then to a wounded soldier; it is shown once (a
// preference remembers it) and never for a game whose save is past the first level.
#include "readout/first_steps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "buildings/buy_zone.h"
#include "content/content_registry.h"
#include "session/game_session.h"
#include "scene/scene_builder.h"
#include "platform/game_object.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "player/player_stacking.h"
#include "units/allied_soldier.h"
#include "units/units_manager.h"
#include "scene/game_registry.h"

namespace {

namespace fs = std::filesystem;
using outpost::FirstSteps;
using Step = FirstSteps::Step;
using engine::Vector3;

class FirstStepsInTheGame : public ::testing::Test {
  protected:
    fs::path dataDir = fs::temp_directory_path() / ("outpost-first-steps-" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(dataDir); }
    void TearDown() override {
        session.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    // A fresh run on the same device (the data folder and its preferences are kept).
    void Launch(int startLevel = -1) {
        session.reset();
        outpost::session::SessionOptions o;
        o.seed = 4;
        o.dataDir = dataDir.string();
        std::vector<outpost::content::ContentError> errors;
        session = outpost::session::GameSession::Create(o, outpost::scene::GameRows(), errors);
        ASSERT_TRUE(session) << (errors.empty() ? std::string("no session") : errors[0].ToString());
        if (startLevel >= 0) {
            ASSERT_TRUE(session->SetStartLevel(startLevel));
        }
        steps = nullptr;
        for (engine::GameObject* obj : session->world().allObjects())
            if (obj && obj->name() == "Readout") steps = obj->GetComponent<FirstSteps>();
        ASSERT_NE(steps, nullptr);
        player = session->scene().player.get();
    }

    // Frames until the player has control (the intro's flight is over).
    void UntilControl() {
        for (int i = 0; i < 60 * 20 && !player->canControl; ++i) session->StepSeconds(1.0 / 60.0);
        ASSERT_TRUE(player->canControl);
        session->StepSeconds(1.0 / 60.0);
    }

    bool PointerShown() const { return steps->pointer && steps->pointer->activeInHierarchy(); }
    Vector3 PointerAt() const { return steps->pointer->transform().position(); }
    std::string Hint() const {
        return steps->hintPanel && steps->hintPanel->activeInHierarchy() ? steps->hintText->text : std::string();
    }
    // Horizontal distance from the pointer to a point.
    float FromPointer(Vector3 p) const {
        const Vector3 d = PointerAt() - p;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }

    std::unique_ptr<outpost::session::GameSession> session;
    FirstSteps* steps = nullptr;
    outpost::PlayerController* player = nullptr;
};

TEST_F(FirstStepsInTheGame, LeadFromTheTokensToAZoneToTheWoundedThenStayAway) {
    Launch();
    session->StepSeconds(1.0);
    EXPECT_FALSE(PointerShown()) << "nothing while the intro flies over the field";
    UntilControl();
    ASSERT_EQ(steps->step(), Step::Tokens);
    ASSERT_TRUE(PointerShown());
    EXPECT_EQ(Hint(), steps->tokensHint);
    // Over the pile of tokens the level starts with, in front of the player.
    EXPECT_LT(FromPointer({0.0f, 0.0f, 24.5f}), 0.6f);
    EXPECT_GT(PointerAt().y, 1.0f);

    // The player walks onto the pile and picks tokens up.
    player->transform().setPosition({0.0f, 0.0f, 24.5f});
    for (int i = 0; i < 120 && player->playerStacking->tokenCount == 0; ++i) session->StepSeconds(1.0 / 60.0);
    ASSERT_GT(player->playerStacking->tokenCount, 0);
    player->transform().setPosition({0.0f, 0.0f, 14.0f});  // away from the pile and the pads
    session->StepSeconds(0.5);
    ASSERT_EQ(steps->step(), Step::BuyZone);
    EXPECT_EQ(Hint(), steps->zoneHint);
    // The cheapest zone shown at the start: the hospital's pad (5 tokens).
    const outpost::BuyZone* hospital = session->scene().buyZones[1].get();
    EXPECT_LT(FromPointer(hospital->tokenBuyPoint->position()), 0.6f);

    // Paid: the last step waits for someone to fall.
    session->scene().buyZones[1]->curPrice = 0;
    session->StepSeconds(1.0 / 60.0);
    ASSERT_EQ(steps->step(), Step::Wounded);
    outpost::AlliedSoldier* soldier = nullptr;
    for (const auto& ref : outpost::UnitsManager::instance->alliedSoldiers)
        if (ref && ref->gameObject().activeInHierarchy() && !ref->IsDead()) soldier = ref.get();
    ASSERT_NE(soldier, nullptr);
    EXPECT_FALSE(PointerShown()) << "no one has fallen yet";
    soldier->Death();
    session->StepSeconds(0.2);
    ASSERT_TRUE(PointerShown());
    EXPECT_EQ(Hint(), steps->woundedHint);
    EXPECT_LT(FromPointer(soldier->transform().position()), 0.6f);

    // Carried off: done, and remembered.
    player->transform().setPosition(soldier->transform().position());
    soldier->Transporting(true);
    ASSERT_GT(player->bodies, 0);
    session->StepSeconds(1.0 / 60.0);
    EXPECT_EQ(steps->step(), Step::Done);
    EXPECT_FALSE(PointerShown());
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(FirstSteps::PrefKey), 1);

    // The next game on this device starts without them.
    Launch();
    UntilControl();
    EXPECT_EQ(steps->step(), Step::Done);
    EXPECT_FALSE(PointerShown());
}

TEST_F(FirstStepsInTheGame, AreSkippedWhenTheSaveHoldsALaterLevel) {
    Launch(2);
    UntilControl();
    EXPECT_EQ(steps->step(), Step::Done);
    EXPECT_FALSE(PointerShown());
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(FirstSteps::PrefKey), 1) << "and never come back for this player";
}

TEST_F(FirstStepsInTheGame, WipedPreferencesShowThemAgain) {
    Launch();  // points the preferences at this device's data folder
    engine::PlayerPrefs::SetInt(FirstSteps::PrefKey, 1);
    engine::PlayerPrefs::Save();
    Launch();
    UntilControl();
    EXPECT_EQ(steps->step(), Step::Done);
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    Launch();
    UntilControl();
    EXPECT_EQ(steps->step(), Step::Tokens);
}

}  // namespace
