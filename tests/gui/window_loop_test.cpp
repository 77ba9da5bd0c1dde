// The game's window loop on a real display: it keeps the game's 60 frames a second by itself when
// vertical sync is off, steps the world once per drawn frame, tells the game the framebuffer's
// size, and writes a screenshot asked for during a frame (the developer key Q) from that window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "gui_test_support.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "render/render_app.h"
#include "render/window_input.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TEST(WindowLoop, KeepsSixtyFramesASecondWithoutVsyncAndWritesTheAskedScreenshot) {
    GUI_REQUIRE_GPU();
    engine::World world;
    gui_test::AddCamera(world, {0, 8, -8}, {0, 0, 0});
    gui_test::AddShape(world, "Ground", engine::PrimitiveMesh::Plane, {0, 0, 0}, {30, 1, 30}, {0.45f, 0.66f, 0.32f, 1});
    gui_test::AddShape(world, "Box", engine::PrimitiveMesh::Box, {0, 1, 0}, {2, 2, 2}, {0.85f, 0.12f, 0.1f, 1});
    // What the game manager asks at its start.
    world.targetFrameRate = 60;
    world.vSyncCount = 0;

    const fs::path shot = fs::temp_directory_path() / ("outpost-window-shot-" + std::to_string(::getpid()) + ".png");
    fs::remove(shot);
    constexpr double kRun = 1.5;  // [seconds] of wall time
    std::vector<Clock::time_point> frames;
    int fbWidth = 0, fbHeight = 0, screenWidth = 0, screenHeight = 0;
    bool captureAccepted = false;
    outpost::render::RenderOptions options;
    outpost::render::WindowCallbacks callbacks;
    callbacks.stepFrame = [&](float) {
        frames.push_back(Clock::now());
        world.Step(1.0f / 60.0f);
        glfwGetFramebufferSize(glfwGetCurrentContext(), &fbWidth, &fbHeight);
        screenWidth = engine::Screen::width();
        screenHeight = engine::Screen::height();
        if (frames.size() == 20) captureAccepted = engine::ScreenCapture::CaptureScreenshot(shot.string());
        return std::chrono::duration<double>(frames.back() - frames.front()).count() < kRun;
    };
    const int rc = outpost::render::RunWindow(world, options, callbacks);
    ASSERT_EQ(rc, 0);
    ASSERT_GE(frames.size(), 30u) << "the loop stalled";

    // Paced, not racing: no more frames than 60 a second allow, and the usual frame is a 60th of
    // a second (the median leaves out a stall of the machine).
    const double seconds = std::chrono::duration<double>(frames.back() - frames.front()).count();
    const double rate = static_cast<double>(frames.size() - 1) / seconds;
    EXPECT_LE(rate, 62.0);
    std::vector<double> gaps;
    for (std::size_t i = 1; i < frames.size(); ++i)
        gaps.push_back(std::chrono::duration<double, std::milli>(frames[i] - frames[i - 1]).count());
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
    const double median = gaps[gaps.size() / 2];
    EXPECT_NEAR(median, 1000.0 / 60.0, 2.5) << "median frame " << median << " ms at " << rate << " frames a second";

    // The game counts the screen in framebuffer pixels, whatever the desktop's scale.
    EXPECT_GT(fbWidth, 0);
    EXPECT_EQ(screenWidth, fbWidth);
    EXPECT_EQ(screenHeight, fbHeight);
    EXPECT_GT(fbHeight, fbWidth) << "a phone held upright";

    // The screenshot is the window's own frame, at its size, with the scene on it.
    ASSERT_TRUE(captureAccepted);
    const gui_test::Picture picture = gui_test::LoadPng(shot.string());
    ASSERT_EQ(picture.width, fbWidth);
    ASSERT_EQ(picture.height, fbHeight);
    const engine::Vector4 middle = picture.At(fbWidth / 2, fbHeight / 2);
    EXPECT_GT(middle.x, 1.5f * middle.y) << "the red box stands in the middle of the picture";
    fs::remove(shot);
}

TEST(WindowLoop, PointerPositionsBecomeFramebufferPixelsFromTheBottomLeft) {
    struct Case {
        double x, y;
        int winW, winH, fbW, fbH;
        engine::Vector2 pixels;
    };
    const Case cases[] = {
        {0, 0, 360, 640, 360, 640, {0, 640}},  // the top-left corner of a plain screen
        {100, 40, 360, 640, 360, 640, {100, 600}},
        {100, 40, 360, 640, 720, 1280, {200, 1200}},  // a high-DPI screen: two pixels a unit
        {360, 640, 360, 640, 720, 1280, {720, 0}},    // the bottom-right corner
        {90, 160, 360, 640, 540, 960, {135, 720}},    // a scale of one and a half
        {10, 10, 0, 0, 720, 1280, {10, 1270}},        // a minimised window reports no size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " in " << c.winW << "x" << c.winH << " onto " << c.fbW
                                        << "x" << c.fbH);
        const engine::Vector2 p = outpost::render::WindowToFramebuffer(c.x, c.y, c.winW, c.winH, c.fbW, c.fbH);
        EXPECT_FLOAT_EQ(p.x, c.pixels.x);
        EXPECT_FLOAT_EQ(p.y, c.pixels.y);
    }
}

}  // namespace
