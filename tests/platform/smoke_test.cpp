/*
 * Steps a new world three frames and checks its frame count.
 */
#include <gtest/gtest.h>
#include "platform/world.h"
TEST(Smoke, WorldSteps) { engine::World w; w.StepFrames(3); EXPECT_EQ(w.frameCount(), 3u); }
