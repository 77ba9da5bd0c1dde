// The field ends where its grass ends: a player who keeps steering towards an edge is stopped there
// and slides along it, at a phone's uneven frame times as at the lab's 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "player/player_controller.h"
#include "scene/scene_builder.h"
#include "session/game_session.h"
#include "support/test_data_dir.h"
#include "scene/game_registry.h"

namespace outpost::app {
namespace {

struct Case {
    const char* name;
    float horizontal, vertical;  // the joystick held from the end of the intro on
    session::FrameProfile profile;
};

TEST(FieldEdge, ThePlayerCannotWalkOffTheGround) {
    // Each run first steps out in front of the base's walls, then holds the joystick.
    const Case cases[] = {
        {"left", -1.0f, 0.0f, {}},
        {"right at 30 jittery frames a second", 1.0f, 0.0f, {30.0, 0.5, 0.0}},
        {"up and right, past the enemy lines, at 45 with hitches", 0.3f, 1.0f, {45.0, 0.3, 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TestDataDir dir("outpost-field-edge");
        session::SessionOptions o;
        o.seed = 1;
        o.dataDir = dir.path().string();
        std::vector<content::ContentError> errors;
        auto session = session::GameSession::Create(o, scene::GameRows(), errors);
        ASSERT_TRUE(session);
        session->SetFrameProfile(c.profile);  // the plain profile is the lab's 1/60 s
        session->SetInputTimeline({{0.0, 0.0f, 0.0f, {}}, {6.5, 0.0f, 1.0f, {}}, {6.8, c.horizontal, c.vertical, {}}});
        const auto ground = session->content().ground;
        session->StepSeconds(40.0);
        const engine::Vector3 p = session->scene().player->transform().position();
        EXPECT_GE(p.x, ground.min.x);
        EXPECT_LE(p.x, ground.max.x);
        EXPECT_GE(p.z, ground.min.y);
        EXPECT_LE(p.z, ground.max.y);
        // He reached the edge he steered to, his body's width from it.
        if (c.horizontal < 0) {
            EXPECT_LT(p.x, ground.min.x + 2.0f);
        } else if (c.horizontal > 0) {
            EXPECT_GT(p.x, ground.max.x - 2.0f);
        }
        if (c.vertical > 0) {
            EXPECT_GT(p.z, ground.max.y - 2.0f);
        }
        session.reset();
    }
}

}  // namespace
}  // namespace outpost::app
