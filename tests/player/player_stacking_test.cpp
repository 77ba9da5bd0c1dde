// The token stack on the player's back: stack places, the 0.1 s cooldown, the 50-token limit,
// giving from the top, and the restart.
#include <vector>

#include "player/player_test_support.h"

namespace outpost {
namespace {

using testing::GameSceneTest;

class PlayerStackingTest : public GameSceneTest {
  protected:
    void SetUp() override {
        BuildScene();
        world->StepFrames(1);
    }
    engine::Transform* Point(const char* name, engine::Vector3 at) {
        engine::Transform* t = &world->CreateGameObject(name)->transform();
        t->setPosition(at);
        return t;
    }
};

TEST_F(PlayerStackingTest, TokensStackOneOffsetApartAndTheTopOneGoesToTheReceiversNextPlace) {
    std::vector<engine::GameObject*> taken;
    for (int i = 0; i < 3; ++i) {
        taken.push_back(FieldToken(engine::Vector3(2.0f + float(i), 0.0f, 20.0f)));
        ASSERT_TRUE(Collect(taken.back()));
        world->StepFrames(7);
    }
    world->StepFrames(20);
    ASSERT_EQ(player.stacking->tokenCount, 3);
    const engine::Vector3 base = player.tokenPosition->localPosition();
    for (int i = 0; i < 3; ++i) {
        engine::Transform& t = taken[i]->transform();
        EXPECT_EQ(player.stacking->transforms[i].get(), &t);
        EXPECT_EQ(t.parent(), player.tokenPosition);
        EXPECT_NEAR(t.localPosition().y, base.y + 0.05f * float(i), 1e-5f) << "place " << i;
        EXPECT_NEAR(t.localPosition().x, base.x, 1e-5f);
        EXPECT_NEAR(t.localPosition().z, base.z, 1e-5f);
        EXPECT_TRUE(taken[i]->activeSelf());
    }

    // A building that holds 3 asks for place 3 at its token point.
    engine::Transform* tokenPoint = Point("TokenPoint", engine::Vector3(-8.0f, 1.0f, 6.0f));
    ASSERT_TRUE(player.controller->UnloadToken(tokenPoint, 3, GlobalVar::TokenFlyUnload, false, false));
    EXPECT_EQ(player.stacking->tokenCount, 2);
    world->StepFrames(12);
    engine::Transform& top = taken[2]->transform();
    EXPECT_EQ(top.parent(), tokenPoint);
    EXPECT_NEAR(top.localPosition().y, tokenPoint->localPosition().y + 0.15f, 1e-5f);
    EXPECT_FALSE(taken[2]->activeSelf());  // hidden on arrival
    EXPECT_TRUE(taken[1]->activeSelf());
    EXPECT_EQ(taken[1]->transform().parent(), player.tokenPosition);
}

TEST_F(PlayerStackingTest, TwoTokensInOneFrameTakeOnlyTheFirstUntilTheCooldownEnds) {
    engine::GameObject* a = FieldToken(engine::Vector3(1.0f, 0.0f, 20.0f));
    engine::GameObject* b = FieldToken(engine::Vector3(1.0f, 0.05f, 20.0f));
    EXPECT_TRUE(player.controller->LoadToken(&a->transform()));
    a->GetComponent<TokenTrigger>()->boxCollider->setEnabled(false);  // as its pickup does
    EXPECT_FALSE(player.controller->LoadToken(&b->transform()));
    EXPECT_TRUE(player.stacking->isCoolDown);
    world->StepFrames(4);  // 0.067 s
    EXPECT_FALSE(Collect(b));
    world->StepFrames(4);  // past 0.1 s
    EXPECT_FALSE(player.stacking->isCoolDown);
    EXPECT_TRUE(Collect(b));
    EXPECT_EQ(player.stacking->tokenCount, 2);
}

TEST_F(PlayerStackingTest, TheFiftyFirstTokenIsRefusedUntilOneIsGiven) {
    GiveTokens(50);
    ASSERT_EQ(player.stacking->tokenCount, 50);
    engine::GameObject* extra = FieldToken(engine::Vector3(-3.0f, 0.0f, 10.0f));
    // A pooled token lies under its pool group; a refused one stays there.
    engine::Transform* fieldParent = extra->transform().parent();
    EXPECT_FALSE(player.controller->LoadToken(&extra->transform()));
    EXPECT_FALSE(Collect(extra));
    EXPECT_TRUE(extra->GetComponent<TokenTrigger>()->boxCollider->enabled());  // still collectable
    EXPECT_EQ(player.stacking->tokenCount, 50);
    world->StepFrames(20);  // a flight, had one started, would have landed by now
    EXPECT_EQ(extra->transform().parent(), fieldParent);
    EXPECT_NE(extra->transform().parent(), player.tokenPosition);
    EXPECT_NEAR(extra->transform().position().z, 10.0f, 1e-5f);

    engine::Transform* zone = Point("Pay", engine::Vector3(-5.0f, 0.0f, 5.0f));
    ASSERT_TRUE(player.controller->UnloadToken(zone, 1, GlobalVar::TokenFlyUnload, false, false));
    EXPECT_TRUE(Collect(extra));
    EXPECT_EQ(player.stacking->tokenCount, 50);
    EXPECT_EQ(player.stacking->transforms[49].get(), &extra->transform());
}

TEST_F(PlayerStackingTest, GivingFromAnEmptyStackAnswersFalse) {
    engine::Transform* zone = Point("Pay", engine::Vector3(-5.0f, 0.0f, 5.0f));
    EXPECT_FALSE(player.controller->UnloadToken(zone, 0, GlobalVar::TokenFlyUnload, false, false));
    EXPECT_EQ(player.stacking->tokenCount, 0);
    player.stacking->tokenCount = -2;  // never below zero after a refusal
    EXPECT_FALSE(player.stacking->DeleteToken(zone, 0, 0.15f, false, false));
    EXPECT_EQ(player.stacking->tokenCount, 0);
}

TEST_F(PlayerStackingTest, AStackWithoutItsPlacesRefusesInsteadOfWritingPastThem) {
    player.stacking->maxCount = 80;  // raised after Init made 50 places
    GiveTokens(50);
    engine::GameObject* extra = FieldToken(engine::Vector3(-3.0f, 0.0f, 10.0f));
    EXPECT_FALSE(Collect(extra));
    EXPECT_EQ(player.stacking->tokenCount, 50);
}

TEST_F(PlayerStackingTest, RestartEmptiesTheStackAndHidesEveryToken) {
    GiveTokens(4);
    FieldToken(engine::Vector3(3.0f, 0.0f, 3.0f));
    ASSERT_EQ(ActiveTokens(), 5);
    player.stacking->Restart();
    EXPECT_EQ(player.stacking->tokenCount, 0);
    EXPECT_EQ(ActiveTokens(), 0);
    engine::Transform* zone = Point("Pay", engine::Vector3(-5.0f, 0.0f, 5.0f));
    EXPECT_FALSE(player.controller->UnloadToken(zone, 0, GlobalVar::TokenFlyUnload, false, false));
}

TEST_F(PlayerStackingTest, AStackOfFieldTokensWaitsForThePlayer) {
    // The tokens' volumes touch each other; only the player's collider may take them.
    pooler->SpawnToken(engine::Vector3(8.0f, 0.0f, 30.0f), 5);
    world->StepFrames(30);
    EXPECT_EQ(player.stacking->tokenCount, 0);
    EXPECT_EQ(ActiveTokens(), 5);
}

// A small token pool, so that the copies carried at a restart are the next ones handed out.
class PlayerStackingSmallPoolTest : public GameSceneTest {
  protected:
    void SetUp() override {
        testing::SceneOptions options;
        options.tokenPoolSize = 3;
        BuildScene(options);
        world->StepFrames(1);
    }
};

TEST_F(PlayerStackingSmallPoolTest, TokensCarriedAtARestartLieStillWhenHandedOutAgain) {
    GiveTokens(3);
    ASSERT_EQ(player.stacking->tokenCount, 3);
    player.controller->Restart();

    // The next level puts its starting tokens down: the same copies come out of the pool.
    const engine::Vector3 spot(0.0f, 0.0f, 24.5f);
    pooler->SpawnToken(spot, 3);
    for (const auto& carried : player.stacking->transforms) {
        if (!carried) continue;
        EXPECT_TRUE(carried->gameObject().activeSelf());
        EXPECT_NE(carried->parent(), player.tokenPosition) << "still riding on the player's back";
    }
    // The player walks about; the tokens stay where they were put, and can be run over.
    player.controller->transform().setPosition(engine::Vector3(6.0f, 0.0f, 10.0f));
    world->StepFrames(3);
    for (int i = 0; i < 3; ++i) {
        const engine::Vector3 p = player.stacking->transforms[static_cast<std::size_t>(i)]->position();
        EXPECT_NEAR(p.x, spot.x, 1e-5f) << i;
        EXPECT_NEAR(p.z, spot.z, 1e-5f) << i;
    }
    EXPECT_EQ(player.stacking->tokenCount, 0);
    player.controller->transform().setPosition(spot);
    world->StepFrames(30);
    EXPECT_EQ(player.stacking->tokenCount, 3);
}

}  // namespace
}  // namespace outpost
