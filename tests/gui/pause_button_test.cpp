// The on-screen pause button, the way a phone without keys pauses: thumb-sized at every screen,
// inside it, in its top-right corner, and a press on it opens the panel without grabbing the
// joystick.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/pause_panel.h"
#include "render/play_controls.h"

namespace outpost::render {
namespace {

TEST(PauseButton, ThumbSizedInTheTopRightCornerOfEveryScreen) {
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{720, 1280}, Size{360, 640}, Size{390, 844}, Size{780, 1688}, Size{1170, 2532},
                         Size{1080, 2400}, Size{1280, 720}, Size{640, 360}, Size{844, 390}, Size{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        PauseButton b;
        b.Layout(s.w, s.h);
        const engine::Vector4 r = b.rect();
        const float shortSide = static_cast<float>(std::min(s.w, s.h));
        EXPECT_GE(r.z, 88.0f * shortSide / 720.0f - 0.01f);
        EXPECT_GE(r.z, 48.0f);
        EXPECT_FLOAT_EQ(r.z, r.w);
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.x + r.z, static_cast<float>(s.w));
        EXPECT_LE(r.y + r.w, static_cast<float>(s.h));
        EXPECT_GT(r.x + r.z, 0.8f * static_cast<float>(s.w)) << "at the right";
        EXPECT_GT(r.y, 0.6f * static_cast<float>(s.h)) << "near the top";
    }
}

TEST(PauseButton, APressOpensThePanelAndNeverStartsTheJoystick) {
    PlayControls c;
    c.SetScreenSize(720, 1280);
    const engine::Vector4 r = c.panel().opener().rect();
    EXPECT_GE(r.z, 88.0f);
    c.PointerDown({r.x + 0.5f * r.z, r.y + 0.5f * r.w});
    EXPECT_TRUE(c.paused());
    EXPECT_FALSE(c.input().joystick().active());
    c.PointerUp();
    // While paused the same spot is no button of the panel: it does nothing.
    c.PointerDown({r.x + 0.5f * r.z, r.y + 0.5f * r.w});
    EXPECT_TRUE(c.paused());
    c.Resume();
    // Elsewhere, a press steers as before.
    c.PointerDown({360, 300});
    EXPECT_FALSE(c.paused());
    EXPECT_TRUE(c.input().joystick().active());
}

}  // namespace
}  // namespace outpost::render
