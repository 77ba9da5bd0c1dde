// The shipped token and the pool's count of the tokens on a spot agree: tokens put one by one on
// the same spot pile up twenty high, each on top of the one before, and only past twenty does a
// token share the top height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/content_registry.h"
#include "session/game_session.h"
#include "core/global_var.h"
#include "core/object_pooler.h"
#include "platform/game_object.h"
#include "support/test_data_dir.h"
#include "scene/game_registry.h"

namespace outpost::scene {
namespace {

TEST(ShippedToken, OneByOneTokensPileUpTwentyHigh) {
    outpost::testing::TestDataDir data("outpost-token-pile");
    session::SessionOptions o;
    o.seed = 1;
    o.dataDir = data.path().string();
    std::vector<content::ContentError> errors;
    auto session = session::GameSession::Create(o, scene::GameRows(), errors);
    ASSERT_TRUE(session);
    session->StepSeconds(0.1);
    ObjectPooler* pooler = ObjectPooler::Instance.get();
    ASSERT_NE(pooler, nullptr);
    const engine::Vector3 spot(9.0f, 0.0f, 40.0f);  // open ground, nothing lies there
    std::vector<float> heights;
    for (int i = 0; i < 22; ++i) {
        pooler->SpawnToken(spot);
        session->StepFrame(1.0f / 60.0f);  // the player is far away: the pile stays
    }
    engine::Transform& root = pooler->transform();
    for (int g = 0; g < root.childCount(); ++g) {
        engine::Transform* group = root.GetChild(g);
        if (group->gameObject().name() != ObjectPooler::Instance->Token) continue;
        for (int i = 0; i < group->childCount(); ++i) {
            const engine::GameObject& token = group->GetChild(i)->gameObject();
            const engine::Vector3 p = token.transform().position();
            if (token.activeSelf() && std::fabs(p.x - spot.x) < 1e-4f && std::fabs(p.z - spot.z) < 1e-4f)
                heights.push_back(p.y);
        }
    }
    std::sort(heights.begin(), heights.end());
    ASSERT_EQ(heights.size(), 22u);
    for (int i = 0; i <= 20; ++i)
        EXPECT_NEAR(heights[static_cast<std::size_t>(i)], GlobalVar::TokenOffset * static_cast<float>(i), 1e-4f) << i;
    EXPECT_NEAR(heights[21], 20.0f * GlobalVar::TokenOffset, 1e-4f) << "past twenty, the count stops";
}

}  // namespace
}  // namespace outpost::scene
