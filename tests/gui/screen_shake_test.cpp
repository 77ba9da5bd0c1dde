// The picture shakes a little when the player is hurt, and only the picture: the camera the game
// projects with stays where it is, and the shake dies away within a second.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/content_registry.h"
#include "core/object_pooler.h"
#include "platform/camera/camera.h"
#include "platform/screen_shake_setting.h"
#include "player/player_controller.h"
#include "player/player_health.h"
#include "platform/world.h"
#include "readout/screen_shake.h"
#include "scene/scene_builder.h"
#include "session/game_session.h"
#include "support/shipped_game.h"

namespace {

TEST(ScreenShake, AHurtShakesThePictureBrieflyAndNeverTheGamesCamera) {
    outpost::testing::ShippedGame game(3, "outpost-shake");
    auto& session = game.session;
    ASSERT_TRUE(session);
    session->StepSeconds(7.0);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_LT(glm::length(camera->shake), 1e-3f) << "nothing has happened near the player";
    const engine::Vector3 node = camera->transform().position();
    const engine::Vector3 seen = camera->WorldToScreenPoint({0.0f, 0.0f, 30.0f});

    session->scene().player->playerHealth->Damage(10);
    session->StepSeconds(2.0 / 60.0);
    EXPECT_GT(glm::length(camera->shake), 0.05f) << "the hit is felt";
    EXPECT_LT(glm::length(camera->shake), 0.6f) << "small";
    EXPECT_LT(glm::length(camera->transform().position() - node), 1e-4f);
    const engine::Vector3 seenNow = camera->WorldToScreenPoint({0.0f, 0.0f, 30.0f});
    EXPECT_NEAR(seenNow.x, seen.x, 1e-3f);
    EXPECT_NEAR(seenNow.y, seen.y, 1e-3f);
    session->StepSeconds(1.0);
    EXPECT_LT(glm::length(camera->shake), 1e-3f) << "short";
}

// With "Screen shake" off in the settings a hit is still a hit, but the picture holds still.
TEST(ScreenShake, TheSettingOffKeepsThePictureStill) {
    outpost::testing::ShippedGame game(3, "outpost-shake-off");
    auto& session = game.session;
    ASSERT_TRUE(session);
    session->StepSeconds(7.0);
    engine::ScreenShakeSetting::SetEnabled(false);
    const auto health = session->scene().player->playerHealth->health;
    session->scene().player->playerHealth->Damage(10);
    session->StepSeconds(2.0 / 60.0);
    EXPECT_LT(session->scene().player->playerHealth->health, health);
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_LT(glm::length(engine::Camera::main()->shake), 1e-6f);
    engine::ScreenShakeSetting::SetEnabled(true);
}

// A blast goes off once: near the player it is felt at once and then only dies away, though its
// copy still shows; far away it is not felt at all.
TEST(ScreenShake, ABlastNearThePlayerIsFeltOnceAndAFarOneNot) {
    outpost::testing::ShippedGame game(3, "outpost-shake-blast");
    auto& session = game.session;
    ASSERT_TRUE(session);
    session->StepSeconds(7.0);
    engine::Camera* camera = engine::Camera::main();
    outpost::ObjectPooler* pooler = outpost::ObjectPooler::Instance.get();
    const outpost::ScreenShake* shake = nullptr;
    for (engine::GameObject* o : session->world().allObjects())
        if (o && !shake) shake = o->GetComponent<outpost::ScreenShake>();
    ASSERT_TRUE(camera && pooler && shake);
    outpost::testing::ShippedGame::KillEveryEnemy();  // no shells of the battle's own
    session->StepSeconds(2.0);
    const engine::Vector3 player = session->scene().player->transform().position();
    for (const std::string* tag : {&outpost::ObjectPooler::GrenadeExplosion, &outpost::ObjectPooler::MortarExplosion}) {
        SCOPED_TRACE(*tag);
        session->StepSeconds(1.0);  // any earlier shake has died away
        pooler->SpawnFromPool(*tag, player + engine::Vector3(40.0f, 0.0f, 0.0f), engine::Identity());
        session->StepSeconds(1.0 / 60.0);
        EXPECT_LT(shake->amplitude(), 1e-3f) << "too far to be felt";
        pooler->SpawnFromPool(*tag, player + engine::Vector3(1.0f, 0.0f, 0.0f), engine::Identity());
        session->StepSeconds(1.0 / 60.0);
        const float felt = shake->amplitude();
        EXPECT_GT(felt, 0.1f) << "a blast right by him";
        session->StepSeconds(1.0 / 60.0);
        EXPECT_LT(shake->amplitude(), felt) << "felt once, then dying away";
    }
}

}  // namespace
