// What the player carries, in the shipped game: fallen soldiers lie on the stretcher over his head,
// one above the other, and tokens ride on his back, wherever he stands and whichever way he faces.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/content_registry.h"
#include "session/game_session.h"
#include "scene/scene_builder.h"
#include "platform/game_object.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "player/player_stacking.h"
#include "units/allied_soldier.h"
#include "units/units_manager.h"
#include "scene/game_registry.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;

class Carrying : public ::testing::Test {
  protected:
    fs::path dataDir = fs::temp_directory_path() / ("outpost-gui-carry-" + std::to_string(::getpid()));

    void SetUp() override {
        fs::create_directories(dataDir);
        outpost::session::SessionOptions o;
        o.seed = 5;
        o.dataDir = dataDir.string();
        std::vector<outpost::content::ContentError> errors;
        session = outpost::session::GameSession::Create(o, outpost::scene::GameRows(), errors);
        ASSERT_TRUE(session) << (errors.empty() ? std::string("no session") : errors[0].ToString());
        session->StepSeconds(7.0);  // the intro is over and the riflemen are on their way
        player = session->scene().player.get();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        session.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    // The player's own part named `name` (his nodes come before any carried body's).
    engine::Transform& Part(const char* name) {
        engine::GameObject* o = player->gameObject().FindChild(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->transform() : player->transform();
    }

    // Turns the player to face along `euler` (degrees) at `position`, as steering would.
    void Face(Vector3 position, Vector3 euler) {
        player->transform().setPosition(position);
        player->transform().setRotation(engine::Euler(euler));
    }

    std::unique_ptr<outpost::session::GameSession> session;
    outpost::PlayerController* player = nullptr;
};

TEST_F(Carrying, FallenSoldiersLieOnTheStretcherOneAboveTheOther) {
    outpost::UnitsManager* units = outpost::UnitsManager::instance.get();
    ASSERT_NE(units, nullptr);
    std::vector<outpost::AlliedSoldier*> fallen;
    for (const auto& ref : units->alliedSoldiers)
        if (ref && ref->gameObject().activeInHierarchy() && !ref->IsDead() && fallen.size() < 3)
            fallen.push_back(ref.get());
    ASSERT_EQ(fallen.size(), 3u);
    for (outpost::AlliedSoldier* s : fallen) {
        s->Death();
        s->Transporting(true);
    }
    ASSERT_EQ(player->bodies, 3);

    for (const Vector3 euler : {Vector3(0, 0, 0), Vector3(0, 180, 0), Vector3(0, 75, 0)}) {
        SCOPED_TRACE(testing::Message() << "facing " << euler.y);
        Face({2.0f, 0.0f, 18.0f}, euler);
        session->StepSeconds(1.0);  // the flights are over
        const engine::Transform& stretcher = Part("Stretcher");
        ASSERT_TRUE(stretcher.gameObject().activeInHierarchy());
        const Vector3 top = stretcher.position();
        for (std::size_t i = 0; i < fallen.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "body " << i);
            const Vector3 at = fallen[i]->transform().position();
            // Over the stretcher, not beside or in front of it...
            EXPECT_NEAR(at.x, top.x, 0.05f);
            EXPECT_NEAR(at.z, top.z, 0.05f);
            // ...and on it, each one offsetBody higher than the one below.
            EXPECT_NEAR(at.y - top.y, 0.03f + player->offsetBody * static_cast<float>(i + 1), 0.02f);
            // Lying along the stretcher, at normal size.
            const engine::GameObject* hips = fallen[i]->gameObject().FindChild("Hips");
            ASSERT_NE(hips, nullptr);
            const Vector3 up = hips->transform().rotation() * Vector3(0, 1, 0);
            EXPECT_LT(std::abs(up.y), 0.2f) << "a carried body stands upright";
            EXPECT_NEAR(glm::length(fallen[i]->transform().lossyScale()), glm::length(Vector3(1)), 0.01f);
        }
    }
}

TEST_F(Carrying, TokensRideOnTheBack) {
    outpost::PlayerStacking* stack = player->playerStacking.get();
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(session->scene().tokenTemplate);
    const Vector3 stand(-3.0f, 0.0f, 17.0f);
    Face(stand, {0, 120, 0});
    session->StepSeconds(0.1);
    // Tokens dropped at his feet are picked up one by one, as on the field.
    for (int i = 0; i < 4; ++i) engine::Instantiate(*session->scene().tokenTemplate, stand, engine::Identity());
    session->StepSeconds(1.5);
    ASSERT_GE(stack->tokenCount, 4);

    // The stack rises from the small of his back: just behind the torso, from hip height up.
    const Vector3 back = Part("Torso").TransformPoint(Vector3(0.0f, 0.0f, -0.3f));
    for (std::int32_t i = 0; i < stack->tokenCount; ++i) {
        SCOPED_TRACE(testing::Message() << "token " << i);
        const Vector3 at = stack->transforms[static_cast<std::size_t>(i)]->position();
        EXPECT_LT(glm::length(Vector3(at.x - back.x, 0, at.z - back.z)), 0.25f) << "a token floats off the back";
        EXPECT_NEAR(at.y, back.y - 0.2f + 0.05f * static_cast<float>(i), 0.15f);
    }
}

}  // namespace
