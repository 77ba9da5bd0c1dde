#pragma once
// The window, the renderer and the screenshot mode, as the app calls them. Everything GL or GLFW
// stays behind this header, so the app and the game never include a window library.
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace outpost::render {

class PlayControls;
struct ScreenNotice;

struct RenderOptions {
    int width = 720, height = 1280;  // [pixels] window size; a phone held upright by default
    bool visible = true;             // false: a hidden window (screenshots, timing runs)
    std::string screenshotPath;      // PNG written by RenderScreenshot
    float screenshotSeconds = 0;     // [seconds] of play stepped before the picture is taken
    bool windowInput = true;         // false: the world keeps its own input (the test player plays a demo);
                                     // the window still pauses, resumes and closes
};

// What the window loop asks of the game.
struct WindowCallbacks {
    // Advances the world by one frame of `seconds` of real time; false ends the run.
    std::function<bool(float seconds)> stepFrame;
    // The pause panel's "Restart level".
    std::function<void()> restartLevel;
    // Optional, at the start of every pass after the window's events: the window's own controls,
    // for a test to press what a player's pointer presses.
    std::function<void(PlayControls&)> beforeFrame;
    // Optional, for a designer's window (--watch): F5 asks for a reload of the content; the hook
    // before each pass (beforePass) may reload it too (a file changed). Either may replace the world, which
    // `currentWorld` then names; the loop follows it from the next pass.
    std::function<void()> reloadContent;
    std::function<void()> beforePass;
    std::function<engine::World&()> currentWorld;
    const ScreenNotice* notice = nullptr;  // drawn over the game while it is set
    // Optional, once the first frame is on the screen: start-up work the first frame need not
    // wait for (opening the sound device, making the sounds).
    std::function<void()> afterFirstFrame;
};

// Opens the window and runs the frame loop until the window closes, the player quits from the
// pause panel, or `stepFrame` returns false. Each pass polls events, lets the world sample the
// window's input (set as the world's input source for the duration), calls `stepFrame` with the
// real length of the frame (the clock starts at the first frame: opening the window is not
// played), renders, paces to the world's target frame rate when vertical sync is off, and swaps.
// While paused (focus lost, minimised, Escape or P) the world is not stepped and the pause panel
// is drawn over the still scene.
// Returns kExitDone on a normal close; after printing a clear error line to stderr,
// kExitNoDisplay when the window or GL 3.3 cannot start, kExitNoFont when the interface font is
// missing (platform/exit_code.h).
int RunWindow(engine::World& world, const RenderOptions& options, const WindowCallbacks& callbacks);

// Steps the world with `stepFixedFrame` (one 1/60 s frame each call) for options.screenshotSeconds,
// renders one frame off screen at options.width x options.height and writes it to
// options.screenshotPath as a PNG. When the input of the last frame holds the joystick's axes (a
// scripted run), the joystick is drawn as a thumb holding them would show it. Returns kExitDone on success; otherwise,
// with an error line, a code of platform/exit_code.h (no display, no font, file not writable).
int RenderScreenshot(engine::World& world, const RenderOptions& options, const std::function<void()>& stepFixedFrame);

}  // namespace outpost::render
