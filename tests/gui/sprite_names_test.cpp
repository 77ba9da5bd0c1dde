// The renderer draws its own shapes by their names and a game's sprite names only once the game
// has registered them: "coin" means nothing to it until it is told that a coin is a token.
#include <gtest/gtest.h>

#include "platform/ui/sprite_names.h"
#include "render/ui_builder.h"

namespace outpost::render {
namespace {

TEST(SpriteNames, AGameNameIsAShapeOnlyOnceRegistered) {
    bool known = true;
    ShapeOfSprite("medal", &known);
    EXPECT_FALSE(known) << "an unregistered game name is unknown to the renderer";

    engine::RegisterSprite({"medal", "star"});
    EXPECT_EQ(ShapeOfSprite("medal", &known), UiShape::Star);
    EXPECT_TRUE(known);
    engine::RegisterSprite({"medal", "shield"});  // a name registered again takes its new shape
    EXPECT_EQ(ShapeOfSprite("medal", &known), UiShape::Shield);

    engine::RegisterSprite({"badge", "no_such_shape"});
    ShapeOfSprite("badge", &known);
    EXPECT_FALSE(known) << "a name registered for a shape the renderer lacks is still unknown";

    EXPECT_EQ(ShapeOfSprite("circle", &known), UiShape::Circle);  // the renderer's own names need nothing
    EXPECT_TRUE(known);
    ASSERT_TRUE(engine::FindSprite("medal"));
    EXPECT_FALSE(engine::FindSprite("medal")->pointsDown);
}

}  // namespace
}  // namespace outpost::render
