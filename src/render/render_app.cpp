/*
 * Runs the game in a window, or steps it at a fixed rate and saves one picture. In the window,
 * GLFW callbacks turn events into calls on the play controls or into flags, and the loop acts on
 * those once per pass. A pass goes in a fixed order: events, the caller's hooks, a check for a
 * replaced world, the step, the drawing, the wait and the swap. Both modes find the font first,
 * then open the GL context, then start the renderer, and turn a failure into an exit code.
 */
#include "render/render_app.h"

#include "platform/battery_saver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "render/gl.h"
#include "render/pause_panel.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/exit_code.h"
#include "platform/input.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "render/font_atlas.h"
#include "render/gl_context.h"
#include "render/joystick.h"
#include "render/play_controls.h"
#include "render/png_writer.h"
#include "render/renderer.h"
#include "render/scene_resolution.h"
#include "render/window_input.h"

namespace outpost::render {
namespace {

using Clock = std::chrono::steady_clock;

// Where a thumb rests on a phone held upright, as a share of the screen's height from the bottom.
constexpr float kThumbRestHeight = 0.2f;

// Keys without an entry become None, which the key callback still passes on to the controls.
engine::KeyCode KeyOf(int glfwKey) {
    using engine::KeyCode;
    switch (glfwKey) {
        case GLFW_KEY_Q:
            return KeyCode::Q;
        case GLFW_KEY_W:
            return KeyCode::W;
        case GLFW_KEY_E:
            return KeyCode::E;
        case GLFW_KEY_R:
            return KeyCode::R;
        case GLFW_KEY_A:
            return KeyCode::A;
        case GLFW_KEY_S:
            return KeyCode::S;
        case GLFW_KEY_D:
            return KeyCode::D;
        case GLFW_KEY_UP:
            return KeyCode::Up;
        case GLFW_KEY_DOWN:
            return KeyCode::Down;
        case GLFW_KEY_LEFT:
            return KeyCode::Left;
        case GLFW_KEY_RIGHT:
            return KeyCode::Right;
        case GLFW_KEY_SPACE:
            return KeyCode::Space;
        case GLFW_KEY_ESCAPE:
            return KeyCode::Escape;
        case GLFW_KEY_M:
            return KeyCode::M;
        default:
            return KeyCode::None;
    }
}

// What the window's callbacks reach.
struct WindowState {
    PlayControls controls;
    // Set by a left press and cleared by the release, by a loss of focus or by minimising; cursor
    // moves count as a drag only while it is set.
    bool pointerDown = false;
    bool hadFocus = false;
    bool reloadAsked = false;  // F5
    // The framebuffer is measured in pixels and the window in screen units, which differ on a
    // dense screen. The framebuffer size can drop to 0 while minimised.
    int fbWidth = 1, fbHeight = 1;
    int winWidth = 1, winHeight = 1;

    engine::Vector2 ToPixels(double x, double y) const {
        return WindowToFramebuffer(x, y, winWidth, winHeight, fbWidth, fbHeight);
    }
};

// The callbacks use the result without a null check, so the pointer must be set whenever events
// are polled.
WindowState* StateOf(GLFWwindow* w) { return static_cast<WindowState*>(glfwGetWindowUserPointer(w)); }

// GLFW takes plain function pointers, so these lambdas capture nothing and reach their state
// through the window's user pointer.
void InstallCallbacks(GLFWwindow* window) {
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        WindowState* s = StateOf(w);
        double x = 0, y = 0;
        glfwGetCursorPos(w, &x, &y);
        if (action == GLFW_PRESS) {
            s->pointerDown = true;
            s->controls.PointerDown(s->ToPixels(x, y));
        } else if (action == GLFW_RELEASE) {
            s->pointerDown = false;
            s->controls.PointerUp();
        }
    });
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
        WindowState* s = StateOf(w);
        if (s->pointerDown) s->controls.PointerMove(s->ToPixels(x, y));
    });
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int mods) {
        // Dropping repeats leaves a held key with one press and one release.
        if (action == GLFW_REPEAT) return;
        WindowState* s = StateOf(w);
        if (key == GLFW_KEY_F5) {
            // Only noted here: the reload may replace the world, so the loop does it after the
            // events are handled.
            if (action == GLFW_PRESS) s->reloadAsked = true;
            return;
        }
        if (key == GLFW_KEY_ESCAPE || key == GLFW_KEY_P) {
            if (action == GLFW_PRESS) s->controls.PauseKey();
            // Returns on the release too, so neither half of a pause key reaches the game's input.
            return;
        }
        s->controls.Key(KeyOf(key), action == GLFW_PRESS, (mods & GLFW_MOD_SHIFT) != 0);
    });
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
        WindowState* s = StateOf(w);
        // Some X servers without a window manager report a loss before the window ever had focus;
        // only a window the player was using pauses when he turns away.
        if (focused) {
            s->hadFocus = true;
        } else if (s->hadFocus) {
            // The release may go to another window; without this, moves after coming back would
            // carry on the old drag.
            s->pointerDown = false;
            s->controls.Leave();
        }
    });
    glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) {
        if (iconified) {
            WindowState* s = StateOf(w);
            s->pointerDown = false;
            s->controls.Leave();
        }
    });
}

// A size of 0 is kept in the state, where it stops drawing, but is not passed on: the game and the
// controls keep the last real size.
void RefreshSize(GLFWwindow* window, WindowState& s) {
    glfwGetFramebufferSize(window, &s.fbWidth, &s.fbHeight);
    glfwGetWindowSize(window, &s.winWidth, &s.winHeight);
    if (s.fbWidth > 0 && s.fbHeight > 0) {
        engine::Screen::SetSize(s.fbWidth, s.fbHeight);
        s.controls.SetScreenSize(s.fbWidth, s.fbHeight);
    }
}

// Sleeps until the deadline; the last millisecond is spun, since sleeps overshoot.
void WaitUntil(Clock::time_point deadline) {
    // With 10 ms to go this sleeps about 8.5 ms and yields through the rest; with 1 ms to go it
    // does not sleep at all.
    const auto margin = std::chrono::microseconds(1500);
    if (Clock::now() + margin < deadline) std::this_thread::sleep_until(deadline - margin);
    while (Clock::now() < deadline) std::this_thread::yield();
}

// An empty result means the error line is already printed, so callers only return their exit code.
std::string FindFontOrExplain() {
    std::string searched;
    std::string path = FontAtlas::FindFont(&searched);
    if (path.empty())
        std::fprintf(stderr,
                     "outpost: the interface font DejaVu Sans was not found (looked in %s); install Debian's "
                     "fonts-dejavu-core package or set OUTPOST_FONT to a .ttf file\n",
                     searched.c_str());
    return path;
}

}  // namespace

int RunWindow(engine::World& world, const RenderOptions& options, const WindowCallbacks& callbacks) {
    const std::string fontPath = FindFontOrExplain();
    if (fontPath.empty()) return engine::kExitNoFont;
    // Declared before the renderer and so destroyed after it.
    GlContext context;
    std::string error;
    if (!context.Open(options.width, options.height, options.visible, &error)) {
        std::fprintf(stderr, "outpost: %s\n", error.c_str());
        return engine::kExitNoDisplay;
    }
    GLFWwindow* window = context.window();
    Renderer renderer;
    if (!renderer.Init(fontPath, &error)) {
        std::fprintf(stderr, "outpost: the renderer cannot start: %s\n", error.c_str());
        return engine::kExitNoDisplay;
    }

    WindowState state;
    // Must come before the callbacks are installed, since they read it.
    glfwSetWindowUserPointer(window, &state);
    InstallCallbacks(window);
    RefreshSize(window, state);

    // The world being played; a content reload may replace it between two passes.
    engine::World* played = &world;
    // Kept so that the world can be given its own input back when the loop ends.
    engine::InputSource* previousInput = world.inputSource();
    if (options.windowInput) world.SetInputSource(&state.controls.input());
    auto followWorld = [&] {
        if (!callbacks.currentWorld) return;
        engine::World& now = callbacks.currentWorld();
        if (&now == played) return;
        // A replacement is told by its address; from here on the loop reads, steers and finally
        // restores the new world.
        played = &now;
        // The old world's input went with it; the new one's is the game's own (a demo's test
        // player) unless the window steers.
        previousInput = options.windowInput ? nullptr : played->inputSource();
        if (options.windowInput) played->SetInputSource(&state.controls.input());
    };
    std::string pendingCapture;
    // Only the path is kept, since the picture exists after the next drawing. The hook answers
    // true before the file is written, so a failed write shows only on stderr, and a second
    // request before that drawing replaces the first.
    engine::ScreenCapture::SetHook([&pendingCapture](const std::string& path) {
        pendingCapture = path;
        return true;
    });

    // No clamped vsync value equals -1, so the first pass sets the interval whatever the game asks
    // for.
    int swapInterval = -1;
    bool firstFrameShown = false;
    Clock::time_point nextFrame = Clock::now();
    // On a dense screen, slow frames draw the world at fewer pixels (the interface stays sharp).
    SceneResolution resolution;
    // Empty until something is drawn, so start-up time is not taken for a slow frame.
    std::optional<Clock::time_point> lastDrawn;
    int result = 0;
    while (!glfwWindowShouldClose(window)) {
        glfwPollEvents();
        RefreshSize(window, state);
        // Runs before the quit and restart checks, so a button pressed by the hook takes effect in
        // the same pass.
        if (callbacks.beforeFrame) callbacks.beforeFrame(state.controls);
        if (state.controls.TakeQuit()) break;
        if (state.controls.TakeRestart() && callbacks.restartLevel) callbacks.restartLevel();
        if (state.reloadAsked && callbacks.reloadContent) callbacks.reloadContent();
        // Cleared even when no reload hook is set, so an old F5 does not linger.
        state.reloadAsked = false;
        if (callbacks.beforePass) callbacks.beforePass();
        // Must follow the reload hooks and precede `live`, or the rest of the pass could use a
        // world that has been replaced.
        followWorld();
        engine::World& live = *played;

        // Vertical sync as the game asks; without it the loop keeps the target rate itself.
        const int vsync = std::max(0, live.vSyncCount);
        if (vsync != swapInterval) {
            glfwSwapInterval(vsync);
            swapInterval = vsync;
        }
        // Timed from the start of one step to the next, so rendering and pacing count as play.
        if (const std::optional<float> length = state.controls.BeginFrame(Clock::now(), live.targetFrameRate)) {
            if (callbacks.stepFrame && !callbacks.stepFrame(*length)) break;
            // Observed only after a step: a second look at a still world would find no movement
            // and wipe the tracers from a paused scene.
            renderer.ObserveMotion();
        }

        // A target of 60 stays 60. With no target, play is not paced (0), while a paused game is
        // held to 30, enough for a still scene.
        int rate = live.targetFrameRate > 0 ? live.targetFrameRate : (state.controls.paused() ? 30 : 0);
        if (rate > 0) rate = engine::BatterySaver::MaxFrameRate(rate);  // 30 with the player's battery saver
        const bool drawable = state.fbWidth > 0 && state.fbHeight > 0;
        if (drawable) {
            const Clock::time_point now = Clock::now();
            // A framebuffer 1440 wide in a window 720 wide gives a density of 2.
            resolution.SetDensity(static_cast<float>(state.fbWidth) / static_cast<float>(std::max(1, state.winWidth)));
            // Compares the time since the last drawn frame with the wanted one: about 0.033 s at a
            // rate of 30, and 1/60 s when there is no rate.
            if (lastDrawn)
                resolution.Observe(std::chrono::duration<float>(now - *lastDrawn).count(),
                                   1.0f / static_cast<float>(rate > 0 ? rate : 60));
            lastDrawn = now;
            renderer.SetSceneScale(resolution.scale());
            // The renderer draws into whatever framebuffer is bound when it is called; 0 is the
            // window.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            const FloatingJoystick* stick = options.windowInput ? &state.controls.input().joystick() : nullptr;
            renderer.Render(state.fbWidth, state.fbHeight, stick, &state.controls.panel(), callbacks.notice);
            // Read before the swap, after which the back buffer's content is undefined. A request
            // made while minimised waits for the next drawn pass.
            if (!pendingCapture.empty()) {
                std::vector<std::uint8_t> pixels;
                ReadPixels(state.fbWidth, state.fbHeight, pixels);
                if (!WritePng(pendingCapture, state.fbWidth, state.fbHeight, pixels, &error))
                    std::fprintf(stderr, "outpost: %s\n", error.c_str());
                // Cleared after a failure too, so a bad path is not tried again on every frame.
                pendingCapture.clear();
            }
        }
        if (vsync == 0 && rate > 0) {
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
            // Counts from the last deadline, not from now, so small delays do not add up. At 60 a
            // second the period is 16.7 ms: 10 ms late is made up by shorter waits, 40 ms late
            // restarts the count.
            nextFrame += period;
            const auto now = Clock::now();
            // After a long stall, start pacing afresh instead of racing to catch up.
            if (nextFrame < now - period) nextFrame = now;
            WaitUntil(nextFrame);
        } else if (!drawable) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));  // minimised: do not spin
        }
        // Swapped after the wait, so without vertical sync the picture appears at its deadline.
        if (drawable) glfwSwapBuffers(window);
        if (drawable && !firstFrameShown) {
            firstFrameShown = true;
            if (callbacks.afterFirstFrame) callbacks.afterFirstFrame();
        }
    }

    // The hook refers to a local string, so it must be gone before this function returns.
    engine::ScreenCapture::SetHook(nullptr);
    // The window's input belongs to the local state; left in place, the world would point at a
    // destroyed object.
    played->SetInputSource(previousInput);
    glfwSetWindowUserPointer(window, nullptr);
    return result;
}

int RenderScreenshot(engine::World& world, const RenderOptions& options, const std::function<void()>& stepFixedFrame) {
    if (options.screenshotPath.empty()) {
        std::fprintf(stderr, "outpost: no file was given for the screenshot\n");
        return engine::kExitBadInput;
    }
    // Sizes below 1 are raised to 1, so the target and the layout never get an empty picture.
    const int width = std::max(1, options.width), height = std::max(1, options.height);
    const std::string fontPath = FindFontOrExplain();
    if (fontPath.empty()) return engine::kExitNoFont;
    // The window only carries the GL context; the picture is drawn off screen at the asked size,
    // whatever size the screen would allow a window.
    GlContext context;
    std::string error;
    if (!context.Open(std::min(width, 640), std::min(height, 640), options.visible && false, &error)) {
        std::fprintf(stderr, "outpost: %s\n", error.c_str());
        return engine::kExitNoDisplay;
    }
    Renderer renderer;
    if (!renderer.Init(fontPath, &error)) {
        std::fprintf(stderr, "outpost: the renderer cannot start: %s\n", error.c_str());
        return engine::kExitNoDisplay;
    }
    OffscreenTarget target;
    if (!target.Create(width, height, &error)) {
        std::fprintf(stderr, "outpost: %s\n", error.c_str());
        return engine::kExitNoDisplay;
    }
    // Set before the steps, so game code that asks for the screen size sees the picture's, not the
    // small window's.
    engine::Screen::SetSize(width, height);
    (void)world;

    // 1.5 s gives 90 steps; zero or a negative time gives none, and the world is drawn as it was
    // handed over.
    const int frames = static_cast<int>(std::lround(std::max(0.0f, options.screenshotSeconds) * 60.0f));
    for (int i = 0; i < frames; ++i) {
        stepFixedFrame();
        // Tracers compare two observed frames in a row, so each step is observed although only the
        // last is drawn.
        renderer.ObserveMotion();
    }
    // A run steered by a timeline shows the joystick as a thumb holding those axes would: the
    // ring where a right-handed player rests the thumb, the knob pushed along the axes.
    FloatingJoystick thumb;
    thumb.SetScreenSize(width, height);
    const engine::InputState& input = engine::Input::state();
    // Holds the axes of the last step. With both at zero the thumb is never pressed, and no
    // joystick is passed on for it.
    if (input.horizontal != 0.0f || input.vertical != 0.0f) {
        // In a picture of 720 x 1280 this is (360, 256).
        const engine::Vector2 rest(width * 0.5f, height * kThumbRestHeight);
        thumb.Press(rest);
        // A horizontal axis of 1 alone puts the thumb one full radius to the right of the rest
        // point.
        thumb.Drag(rest + engine::Vector2(input.horizontal, input.vertical) * thumb.radius());
    }
    // The panel is not up; only its on-screen button shows, as in play.
    PausePanel panel;
    panel.Layout(width, height);
    // Bound before drawing, since the renderer returns to the framebuffer it finds bound, and kept
    // bound until the pixels are read.
    target.Bind();
    renderer.Render(width, height, thumb.active() ? &thumb : nullptr, &panel);
    std::vector<std::uint8_t> pixels;
    ReadPixels(width, height, pixels);
    target.Unbind();
    if (!WritePng(options.screenshotPath, width, height, pixels, &error)) {
        std::fprintf(stderr, "outpost: %s\n", error.c_str());
        return engine::kExitScreenshotFailed;
    }
    return engine::kExitDone;
}

}  // namespace outpost::render
