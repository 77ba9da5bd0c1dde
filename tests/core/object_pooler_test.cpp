// The object pool: creation, the fixed hand-out cycle, tokens on the field, danger-zone markers.
#include <string>
#include <vector>

#include "core/object_pooler.h"
#include "core_test_support.h"
#include "platform/animation/particle_system.h"
#include "platform/physics/collider.h"

namespace outpost {
namespace {

using testing::CoreTest;

// Runs ObjectPooler inside the fixture's world and checks which copy a spawn hands out, where it
// lands and whether it is shown. MakeTemplate and the helpers built on it supply what a pool
// copies; MakePooler installs a pooler from rows of tag, template and size. Copies then gives the
// creation order, the yardstick for the hand-outs: a spawn takes the next copy in that order, in
// use or not, so copies[n] is hand-out n until the pool wraps. Tests that move a copy out of its
// group must take that list first.
engine::TemplatePtr MakeTemplate(std::string name, std::function<void(engine::GameObject&)> build = {}) {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = std::move(name);
    // A placement away from the origin lets the creation test tell a copy that kept its template's
    // position from one left at zero.
    t->position = {5.0f, 5.0f, 5.0f};
    t->build = std::move(build);
    return t;
}

// A field token: its pickup trigger on the token layer.
engine::TemplatePtr TokenTemplate() {
    return MakeTemplate("TokenCopy", [](engine::GameObject& root) {
        // The count of lying tokens depends on this layer. The "Other" box further down has a
        // sphere collider but skips this call, and it must not raise the stack.
        root.setLayer(11);
        auto* trigger = root.AddComponent<engine::SphereCollider>();
        trigger->radius = 0.2f;
        trigger->setIsTrigger(true);
    });
}

// The particle system sits on the root itself, because the marker test looks it up with
// GetComponent on the pooled copy.
engine::TemplatePtr MarkerTemplate() {
    return MakeTemplate("Marker", [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); });
}

class ObjectPoolerTest : public CoreTest {
  protected:
    // The pool list must be filled before EndBuild. Nothing touches the pooler after that call,
    // yet the tests find its dictionary and groups ready on return.
    ObjectPooler* MakePooler(std::vector<Pool> pools) {
        world->BeginBuild();
        auto* pooler = world->CreateGameObject("ObjectPooler")->AddComponent<ObjectPooler>();
        pooler->pools = std::move(pools);
        world->EndBuild();
        return pooler;
    }
    // The pool's copies in the order they were made (its group's children; none was re-parented).
    std::vector<engine::GameObject*> Copies(ObjectPooler* pooler, const std::string& tag) {
        // A tag without a group gives an empty list, so callers may index the result only for a
        // pool they have made with enough copies.
        std::vector<engine::GameObject*> out;
        engine::Transform& root = pooler->transform();
        for (int g = 0; g < root.childCount(); ++g) {
            engine::Transform* group = root.GetChild(g);
            if (group->gameObject().name() != tag) continue;
            for (int i = 0; i < group->childCount(); ++i) out.push_back(&group->GetChild(i)->gameObject());
        }
        return out;
    }
    static float Y(engine::GameObject* o) { return o->transform().position().y; }
};

TEST_F(ObjectPoolerTest, EveryCopyIsMadeAtCreationInactiveUnderAGroupNamedByTag) {
    auto* pooler = MakePooler({{"RiffleBullet", MakeTemplate("Bullet"), 3},
                               {"Token", TokenTemplate(), 2},
                               {"Nothing", MakeTemplate("None"), 0}});
    EXPECT_EQ(ObjectPooler::Instance, pooler);
    ASSERT_EQ(pooler->poolDictionary.size(), 3u);
    EXPECT_EQ(pooler->poolDictionary.at("RiffleBullet").size(), 3u);
    EXPECT_EQ(pooler->poolDictionary.at("Token").size(), 2u);
    // A pool of size 0 still gets a dictionary entry and, as the child count of 3 below shows, a
    // group of its own.
    EXPECT_EQ(pooler->poolDictionary.at("Nothing").size(), 0u);
    engine::Transform& root = pooler->transform();
    ASSERT_EQ(root.childCount(), 3);
    // Groups follow the order of `pools`, so one index g serves both the group and its row.
    for (int g = 0; g < 3; ++g) {
        engine::Transform* group = root.GetChild(g);
        EXPECT_EQ(group->gameObject().name(), pooler->pools[static_cast<std::size_t>(g)].tag);
        for (int i = 0; i < group->childCount(); ++i) {
            engine::GameObject& copy = group->GetChild(i)->gameObject();
            EXPECT_FALSE(copy.activeSelf());
            EXPECT_EQ(copy.transform().position(), engine::Vector3(5.0f, 5.0f, 5.0f));  // template placement
        }
    }
    // A copy keeps its template's name while the group carries the tag, so the two may differ:
    // here "Bullet" under "RiffleBullet".
    EXPECT_EQ(Copies(pooler, "RiffleBullet")[0]->name(), "Bullet");
    // These spellings are lookup keys, odd ones included. A tag that differs by one letter finds
    // no pool, so changing a constant here means changing the matching pool rows too.
    EXPECT_EQ(ObjectPooler::RiffleBullet, "RiffleBullet");
    EXPECT_EQ(ObjectPooler::MortarBullet, "MortarBullet");
    EXPECT_EQ(ObjectPooler::GrenadeBullet, "GrenadeBullet");
    EXPECT_EQ(ObjectPooler::MortarExplosion, "MortarExplosion");
    EXPECT_EQ(ObjectPooler::GrenadeExplosion, "GrenadeExplosion");
    EXPECT_EQ(ObjectPooler::ExplosionClouds, "ExplosionClouds");
    EXPECT_EQ(ObjectPooler::SpawnEffect, "SpawnEffect");
    EXPECT_EQ(pooler->DangerZoneParticle, "DangerZoneParticle");
    EXPECT_EQ(pooler->Token, "Token");
}

TEST_F(ObjectPoolerTest, APoolOfThreeAskedForFourHandsOutTheFirstAgainWhereverItIs) {
    auto* pooler = MakePooler({{"RiffleBullet", MakeTemplate("Bullet"), 3}});
    // Taken before the first copy moves to the holder, since Copies walks just the group's
    // children.
    const auto copies = Copies(pooler, "RiffleBullet");
    // The first copy was taken somewhere else meanwhile (a token left at a pay point).
    engine::GameObject* holder = world->CreateGameObject("PayPoint");
    // The height of 10 separates world from local placement: if the last spawn wrote a local
    // position, the copy would end at y 11 instead of 1.
    holder->transform().setPosition({0.0f, 10.0f, 0.0f});
    std::vector<engine::GameObject*> got;
    for (int i = 0; i < 4; ++i) {
        // The x value records which call placed a copy. The fourth call has i = 3, hence the
        // expected position (3, 1, 2) for the first copy.
        got.push_back(pooler->SpawnFromPool("RiffleBullet", {static_cast<float>(i), 1.0f, 2.0f},
                                            engine::Euler({0.0f, 90.0f, 0.0f})));
        if (i == 0) got[0]->transform().SetParent(&holder->transform(), true);
    }
    EXPECT_EQ(got, (std::vector<engine::GameObject*>{copies[0], copies[1], copies[2], copies[0]}));
    EXPECT_TRUE(copies[0]->activeSelf());
    EXPECT_EQ(copies[0]->transform().parent(), &holder->transform());  // not taken back
    EXPECT_EQ(copies[0]->transform().position(), engine::Vector3(3.0f, 1.0f, 2.0f));
    // A yaw of 90 degrees turns forward from +z to +x. The tolerance absorbs the rounding of the
    // rotation.
    EXPECT_NEAR(copies[0]->transform().forward().x, 1.0f, 1e-5f);
}

TEST_F(ObjectPoolerTest, ACopyUnderAHiddenParentComesBackUnderItsGroupAndIsShown) {
    auto* pooler = MakePooler({{"Token", TokenTemplate(), 1}});
    engine::GameObject* pad = engine::CreateGameObject("pad");
    // With a pool of one, the next spawn has to return this same token, wherever it has been put.
    engine::GameObject* token = pooler->SpawnFromPool("Token", {1.0f, 0.0f, 2.0f}, engine::Identity());
    // The group is remembered now, while the token is still under it.
    engine::Transform* group = token->transform().parent();
    token->transform().SetParent(&pad->transform(), true);  // paid in: it rests at the pad
    token->SetActive(false);
    pad->SetActive(false);  // the building is bought and its pad hidden
    EXPECT_EQ(pooler->SpawnFromPool("Token", {0.0f, 0.0f, 24.5f}, engine::Identity()), token);
    EXPECT_EQ(token->transform().parent(), group);
    // activeInHierarchy also looks at the parents; activeSelf would be true even if the token had
    // stayed under the hidden pad.
    EXPECT_TRUE(token->activeInHierarchy());
    EXPECT_EQ(token->transform().position(), engine::Vector3(0.0f, 0.0f, 24.5f));
}

TEST_F(ObjectPoolerTest, AnUnknownTagIsAWarningAndNothingElse) {
    auto* pooler = MakePooler({{"RiffleBullet", MakeTemplate("Bullet"), 2}});
    engine::LogCapture log;
    // Tags are case-sensitive: a lower-case first letter is enough to miss the pool.
    EXPECT_EQ(pooler->SpawnFromPool("riffleBullet", {0.0f, 0.0f, 0.0f}, engine::Identity()), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text, "Pool with tag riffleBullet doesn't exist.");
    // The failed request did not use up a turn, so the first valid one still gets copy 0.
    EXPECT_EQ(pooler->SpawnFromPool("RiffleBullet", {}, engine::Identity()), Copies(pooler, "RiffleBullet")[0]);
}

TEST_F(ObjectPoolerTest, StackOfTokensStartsAtTheGroundWhateverLiesThereAndIgnoresY) {
    auto* pooler = MakePooler({{"Token", TokenTemplate(), 12}});
    // The two calls use copies 0 to 4 and 5 to 9, and the height of 7 passed in must leave no
    // trace in the result.
    pooler->SpawnToken({0.0f, 7.0f, 24.5f}, 5);
    pooler->SpawnToken({0.0f, 7.0f, 24.5f}, 5);
    // Zero and negative counts hand out nothing, which is why copy 10 is still inactive at the
    // end.
    pooler->SpawnToken({0.0f, 0.0f, 24.5f}, 0);
    pooler->SpawnToken({0.0f, 0.0f, 24.5f}, -3);
    const auto copies = Copies(pooler, "Token");
    for (int i = 0; i < 10; ++i) {
        const engine::Vector3 p = copies[static_cast<std::size_t>(i)]->transform().position();
        EXPECT_FLOAT_EQ(p.x, 0.0f);
        EXPECT_FLOAT_EQ(p.z, 24.5f);
        // The modulo restarts the height for the second stack: copy 7 is its third token, 7 % 5 =
        // 2, and lies at twice TokenOffset.
        EXPECT_FLOAT_EQ(p.y, GlobalVar::TokenOffset * static_cast<float>(i % 5)) << i;
    }
    EXPECT_FALSE(copies[10]->activeSelf());
}

TEST_F(ObjectPoolerTest, OneTokenGoesOnTopOfTheTokensLyingThere) {
    auto* pooler = MakePooler(
        {{"Token", TokenTemplate(), 40},
         {"Other", MakeTemplate("Box", [](engine::GameObject& r) { r.AddComponent<engine::SphereCollider>(); }), 1}});
    const engine::Vector3 spot(2.0f, 0.0f, 30.0f);
    // Lays n tokens on the ground with x shifts of 0 to 0.04, so the count has to find tokens near
    // the spot and not just exactly on it.
    auto lie = [&](int n) {
        for (int i = 0; i < n; ++i)
            pooler->SpawnFromPool("Token", spot + engine::Vector3(0.01f * static_cast<float>(i % 5), 0.0f, 0.0f),
                                  engine::Identity());
    };
    pooler->SpawnFromPool("Other", spot, engine::Identity());  // not on the token layer
    lie(3);
    // Copies 0 to 2 are lying on the field, so index 3 is the one the next spawn will use.
    engine::GameObject* fourth = Copies(pooler, "Token")[3];
    pooler->SpawnToken(spot + engine::Vector3(0.0f, 9.0f, 0.0f));
    // Three tokens lie there, so the new one sits three offsets up. Counting the box would give
    // four, and keeping the passed height would add 9.
    EXPECT_FLOAT_EQ(Y(fourth), 3.0f * GlobalVar::TokenOffset);
    EXPECT_FLOAT_EQ(fourth->transform().position().x, spot.x);

    // Picked-up tokens (trigger off) and hidden ones are not counted.
    fourth->GetComponent<engine::SphereCollider>()->setEnabled(false);
    Copies(pooler, "Token")[0]->SetActive(false);
    pooler->SpawnToken(spot);
    // Four tokens were handed out. Copy 3 has its trigger off and copy 0 is inactive, which leaves
    // copies 1 and 2 and a height of two offsets for the fifth.
    EXPECT_FLOAT_EQ(Y(Copies(pooler, "Token")[4]), 2.0f * GlobalVar::TokenOffset);
}

TEST_F(ObjectPoolerTest, AtMostTwentyLyingTokensAreCounted) {
    // Thirty copies leave room for 25 lying tokens and one more, so the last spawn gets a fresh
    // copy, index 25, and does not move a counted one.
    auto* pooler = MakePooler({{"Token", TokenTemplate(), 30}});
    for (int i = 0; i < 25; ++i) pooler->SpawnFromPool("Token", {0.0f, 0.0f, 0.0f}, engine::Identity());
    pooler->SpawnToken({0.0f, 0.0f, 0.0f});
    // Without the limit this height would be 25 offsets.
    EXPECT_FLOAT_EQ(Y(Copies(pooler, "Token")[25]), 20.0f * GlobalVar::TokenOffset);
}

TEST_F(ObjectPoolerTest, DangerZoneMarkerIsSizedAndTimedForTheHit) {
    auto* pooler = MakePooler({{"DangerZoneParticle", MarkerTemplate(), 2}});
    pooler->SpawnDangerZone({4.0f, 3.0f, 40.0f}, 1.5f, 2.0f);
    engine::GameObject* marker = Copies(pooler, "DangerZoneParticle")[0];
    EXPECT_TRUE(marker->activeSelf());
    // The y of 3 is replaced by the ground plane's height; x and z are kept.
    EXPECT_EQ(marker->transform().position(), engine::Vector3(4.0f, GlobalVar::PlaneYPosition, 40.0f));
    auto* emitter = marker->GetComponent<engine::ParticleSystem>();
    // The size is twice the second argument: 2 * 1.5 = 3. The third argument sets both the
    // duration and the particle lifetime.
    EXPECT_FLOAT_EQ(emitter->startSize, 3.0f);
    EXPECT_FLOAT_EQ(emitter->duration, 2.0f);
    EXPECT_FLOAT_EQ(emitter->startLifetime, 2.0f);
    EXPECT_TRUE(emitter->isPlaying());
    EXPECT_FLOAT_EQ(emitter->time(), 0.0f);  // started afresh
}

TEST_F(ObjectPoolerTest, HidingDeactivatesButKeepsTheCycle) {
    auto* pooler = MakePooler({{"Token", TokenTemplate(), 3}, {"SpawnEffect", MakeTemplate("Fx"), 2}});
    const auto tokens = Copies(pooler, "Token");
    // Uses up tokens 0 and 1, so the cycle stands at token 2 before the hiding starts.
    pooler->SpawnToken({0.0f, 0.0f, 0.0f}, 2);
    pooler->SpawnFromPool("SpawnEffect", {}, engine::Identity());
    pooler->HideTokens();
    for (auto* t : tokens) EXPECT_FALSE(t->activeSelf());
    EXPECT_TRUE(Copies(pooler, "SpawnEffect")[0]->activeSelf());  // other pools are left alone
    pooler->HideAllObjectInPool("Token");                         // all inactive already: nothing changes
    // Had hiding reset the cycle, this would be tokens[0].
    EXPECT_EQ(pooler->SpawnFromPool("Token", {}, engine::Identity()), tokens[2]);
    pooler->HideAllObjectsInPools();
    for (auto* t : tokens) EXPECT_FALSE(t->activeSelf());
    for (auto* fx : Copies(pooler, "SpawnEffect")) EXPECT_FALSE(fx->activeSelf());
    // Token 2 was the last of three, so the cycle wraps here by itself, even after everything was
    // hidden.
    EXPECT_EQ(pooler->SpawnFromPool("Token", {}, engine::Identity()), tokens[0]);
}

TEST_F(ObjectPoolerTest, ARepeatedTagKeepsTheFirstPoolWithAWarning) {
    // The capture must be open before MakePooler, because the warning is logged while the pooler
    // is being built.
    engine::LogCapture log;
    auto* pooler = MakePooler({{"Token", TokenTemplate(), 2}, {"Token", MakeTemplate("Other"), 5}});
    // The second row asks for 5 copies; a size of 2 shows that it neither replaced the first pool
    // nor was added to it.
    EXPECT_EQ(pooler->poolDictionary.at("Token").size(), 2u);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace outpost
