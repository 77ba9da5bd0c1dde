// The window's input: the floating joystick and the keyboard give the game the same two axes,
// and the developer keys arrive as presses without getting in the way of steering.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "render/joystick.h"
#include "render/window_input.h"

using engine::KeyCode;
using outpost::render::FloatingJoystick;
using outpost::render::WindowInput;

namespace {

engine::InputState Sample(WindowInput& in) {
    engine::InputState s;
    in.Sample(0.0, s);
    return s;
}

TEST(FloatingJoystick, PressAnywhereThenTheKnobFollowsWithinTheRing) {
    FloatingJoystick j;
    j.SetScreenSize(720, 1280);
    EXPECT_FLOAT_EQ(j.radius(), 90.0f);
    EXPECT_FALSE(j.active());
    j.Press({500, 300});
    EXPECT_TRUE(j.active());
    EXPECT_EQ(j.center(), engine::Vector2(500, 300));
    EXPECT_EQ(j.axes(), engine::Vector2(0.0f));
    j.Drag({545, 300});  // half the radius to the right
    EXPECT_NEAR(j.axes().x, 0.5f, 1e-5f);
    EXPECT_NEAR(j.axes().y, 0.0f, 1e-5f);
    // Past the rim the knob stays on it, in the finger's direction; the ring does not move.
    j.Drag({500, 300 - 400});
    EXPECT_NEAR(j.axes().y, -1.0f, 1e-5f);
    EXPECT_EQ(j.knob(), engine::Vector2(500, 210));
    EXPECT_EQ(j.center(), engine::Vector2(500, 300));
    j.Release();
    EXPECT_FALSE(j.active());
    EXPECT_EQ(j.axes(), engine::Vector2(0.0f));
    j.Drag({600, 300});  // moving without a press does nothing
    EXPECT_EQ(j.axes(), engine::Vector2(0.0f));
}

TEST(FloatingJoystick, RingFollowsTheShortSideInLandscape) {
    FloatingJoystick j;
    j.SetScreenSize(1280, 720);
    EXPECT_FLOAT_EQ(j.radius(), 90.0f);
    j.SetScreenSize(100, 100);
    EXPECT_FLOAT_EQ(j.radius(), 24.0f) << "never too small to hold";
}

struct KeyCase {
    KeyCode key;
    float horizontal, vertical;
};

TEST(WindowInput, ArrowsAndWasdGiveTheJoysticksAxes) {
    for (const KeyCase& c : {KeyCase{KeyCode::Up, 0, 1}, KeyCase{KeyCode::W, 0, 1}, KeyCase{KeyCode::Down, 0, -1},
                             KeyCase{KeyCode::S, 0, -1}, KeyCase{KeyCode::Left, -1, 0}, KeyCase{KeyCode::A, -1, 0},
                             KeyCase{KeyCode::Right, 1, 0}, KeyCase{KeyCode::D, 1, 0}}) {
        WindowInput in;
        in.Key(c.key, true);
        const engine::InputState held = Sample(in);
        EXPECT_EQ(held.horizontal, c.horizontal) << static_cast<int>(c.key);
        EXPECT_EQ(held.vertical, c.vertical) << static_cast<int>(c.key);
        in.Key(c.key, false);
        const engine::InputState released = Sample(in);
        EXPECT_EQ(released.horizontal, 0.0f);
        EXPECT_EQ(released.vertical, 0.0f);
    }
    // Opposite keys cancel; a diagonal is both axes.
    WindowInput in;
    in.Key(KeyCode::Left, true);
    in.Key(KeyCode::D, true);
    in.Key(KeyCode::Up, true);
    const engine::InputState s = Sample(in);
    EXPECT_EQ(s.horizontal, 0.0f);
    EXPECT_EQ(s.vertical, 1.0f);
}

TEST(WindowInput, AHeldJoystickWinsOverKeys) {
    WindowInput in;
    in.joystick().SetScreenSize(720, 1280);
    in.Key(KeyCode::Right, true);
    in.PointerDown({300, 300});
    in.PointerMove({300, 390});
    const engine::InputState s = Sample(in);
    EXPECT_NEAR(s.horizontal, 0.0f, 1e-5f);
    EXPECT_NEAR(s.vertical, 1.0f, 1e-5f);
    in.PointerUp();
    EXPECT_EQ(Sample(in).horizontal, 1.0f) << "the key still held steers again";
}

TEST(WindowInput, DeveloperKeysArriveOnceAndShiftWFreezesWithoutSteering) {
    WindowInput in;
    in.Key(KeyCode::Q, true);
    in.Key(KeyCode::Q, false);  // a tap shorter than a frame
    engine::InputState s = Sample(in);
    EXPECT_TRUE(s.down.test(static_cast<int>(KeyCode::Q)));
    EXPECT_FALSE(Sample(in).down.test(static_cast<int>(KeyCode::Q))) << "one press, one frame";

    // A plain W walks up and is no developer press.
    in.Key(KeyCode::W, true);
    s = Sample(in);
    EXPECT_EQ(s.vertical, 1.0f);
    EXPECT_FALSE(s.down.test(static_cast<int>(KeyCode::W)));
    in.Key(KeyCode::W, false);
    // Shift+W is the developer key and does not walk.
    in.Key(KeyCode::W, true, true);
    s = Sample(in);
    EXPECT_TRUE(s.down.test(static_cast<int>(KeyCode::W)));
    EXPECT_EQ(s.vertical, 0.0f);
    in.Key(KeyCode::W, false, true);
    for (KeyCode k : {KeyCode::E, KeyCode::R}) {
        in.Key(k, true);
        EXPECT_TRUE(Sample(in).down.test(static_cast<int>(k)));
        in.Key(k, false);
    }
}

TEST(WindowInput, LosingFocusLetsEverythingGo) {
    WindowInput in;
    in.joystick().SetScreenSize(720, 1280);
    in.Key(KeyCode::W, true);
    in.Key(KeyCode::Left, true);
    in.PointerDown({100, 100});
    in.ReleaseAll();
    const engine::InputState s = Sample(in);
    EXPECT_EQ(s.horizontal, 0.0f);
    EXPECT_EQ(s.vertical, 0.0f);
    EXPECT_FALSE(in.joystick().active());
}

}  // namespace
