#pragma once
// The window, the renderer and the screenshot mode, as the app calls them. Everything GL or GLFW
// stays behind this header, so the app and the game never include a window library.
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace outpost::render {

struct RenderOptions {
    int width = 720, height = 1280;  // [pixels] window size; a phone held upright by default
    bool visible = true;             // false: a hidden window (screenshots, timing runs)
    std::string screenshotPath;      // PNG written by RenderScreenshot
    float screenshotSeconds = 0;     // [seconds] of play stepped before the picture is taken
};

// Opens the window and runs the frame loop until the window closes or `stepFrame` returns false.
// Each pass polls events, lets the world sample the window's input (set as the world's input
// source for the duration), calls `stepFrame` (which advances the world by the real frame time),
// renders, paces to Time::targetFrameRate() when Time::vSyncCount() is 0, and swaps.
// Returns kExitDone on a normal close; after printing a clear error line to stderr,
// kExitNoDisplay when the window or GL 3.3 cannot start, kExitNoFont when the interface font is
// missing (platform/exit_code.h).
int RunWindow(engine::World& world, const RenderOptions& options, const std::function<bool()>& stepFrame);

// Steps the world with `stepFixedFrame` (one 1/60 s frame each call) for options.screenshotSeconds,
// renders one frame off screen at options.width x options.height and writes it to
// options.screenshotPath as a PNG. When the input of the last frame holds the joystick's axes (a
// scripted run), the joystick is drawn as a thumb holding them would show it. Returns kExitDone on success; otherwise, with an error line, a code of platform/exit_code.h
// (no display, no font, file not writable).
int RenderScreenshot(engine::World& world, const RenderOptions& options, const std::function<void()>& stepFixedFrame);

}  // namespace outpost::render
