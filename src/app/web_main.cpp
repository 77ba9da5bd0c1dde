// The game in a web page: the same session as the desktop window, stepped by the browser's
// animation frames instead of a loop of our own. Options come from the page's address
// (index.html?seed=7&level=2, autoplay=1 for the test player's demo), as on the command line.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/replay_command.h"
#include "content/content_registry.h"
#include "session/game_session.h"
#include "session/replay.h"
#include "session/game_sound_output.h"
#include "scene/scene_builder.h"
#include "core/level_manager.h"
#include "platform/battery_saver.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/storage.h"
#include "platform/vibration.h"
#include "platform/world.h"
#include "render/play_controls.h"
#include "render/web_startup_marks.h"
#include "render/web_view.h"
#include "scene/game_registry.h"

namespace {

namespace content = outpost::content;
namespace scene = outpost::scene;
namespace session = outpost::session;

// Where the page's files sit in the module's file system (see cmake/web_site.cmake and web/pre.js).
constexpr const char* kContentDir = "/content";
constexpr const char* kFontPath = "/font/DejaVuSans-Bold.ttf";
constexpr const char* kNavMeshesPath = "/navmesh/levels.navmesh";  // the shipped levels', baked by the build
constexpr const char* kDataDir = "/data";                          // IndexedDB behind it
constexpr float kMaxPixelRatio = 2.0f;

// The page's JavaScript is kept as written (clang-format would break its operators).
// clang-format off
// The page's address options as command-line flags. Only the options that make sense in a page
// are taken; anything else in the address (a host's tracking tags) is left alone.
EM_JS(int, outpost_page_options, (char* out, int capacity), {
    var params = new URLSearchParams(window.location.search);
    var args = [];
    ['seed', 'level'].forEach(function(name) {
        if (params.has(name)) args.push('--' + name + '=' + params.get(name));
    });
    var demo = params.get('autoplay');
    if (demo !== null && demo !== '0' && demo !== 'false') args.push('--autoplay');
    // The record is kept in the page and handed over as a download (window.outpostDownloadRecord).
    var record = params.get('record');
    if (record !== null && record !== '0' && record !== 'false') args.push('--record=page');
    var text = args.join('\n');
    stringToUTF8(text, out, capacity);
    return lengthBytesUTF8(text);
});

EM_JS(void, outpost_page_error, (const char* message), {
    if (Module['outpostShowError']) Module['outpostShowError'](UTF8ToString(message));
});

EM_JS(void, outpost_page_first_frame, (), {
    if (Module['outpostFirstFrame']) Module['outpostFirstFrame']();
});

EM_JS(void, outpost_page_persist, (), {
    if (Module['outpostPersist']) Module['outpostPersist']();
});

// Phones with a vibration motor (Android's browsers); Safari and desktops have no navigator.vibrate.
EM_JS(int, outpost_page_can_vibrate, (), {
    return typeof navigator.vibrate === 'function' && (navigator.maxTouchPoints || 0) > 0 ? 1 : 0;
});
EM_JS(void, outpost_page_vibrate, (int milliseconds), {
    try { navigator.vibrate(milliseconds); } catch (e) {}
    Module['outpostVibrations'] = (Module['outpostVibrations'] || []).concat([milliseconds]);
});
// clang-format on

// False when the address's options do not fit the buffer (no sound value is that long).
bool PageArguments(std::vector<std::string>& args) {
    char joined[1024] = {};
    if (outpost_page_options(joined, sizeof joined) >= static_cast<int>(sizeof joined)) return false;
    std::string line;
    for (const char* c = joined; *c; ++c) {
        if (*c == '\n') {
            args.push_back(line);
            line.clear();
        } else {
            line += *c;
        }
    }
    if (!line.empty()) args.push_back(line);
    return true;
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "outpost: %s\n", message.c_str());
    outpost_page_error(message.c_str());
}

// Everything the page's frames need; lives on the heap for as long as the page, since main()
// returns before the first frame.
struct WebGame {
    std::unique_ptr<session::GameSession> session;
    outpost::render::WebView view;
    bool playerSteers = true;  // false: the test player's demo (autoplay)
    bool firstFrameShown = false;
    bool soundStarted = false;
    bool pausedFrameDrawn = false;  // the paused scene with its panel has been drawn
    double nextDrawMs = 0.0;        // [ms, the page's clock] when the next frame is due
    std::string summary;            // the last text outpost_summary or outpost_pause_buttons gave out
};

WebGame* gGame = nullptr;

// The browser calls back at the display's rate, which is 90, 120 or 144 Hz on some phones: only
// the callbacks that keep the pace of MaxFrameRate (60, or 30 with the battery saver) draw. A
// frame that is drawn steps the game by the real time since the last, so the clock is untouched.
bool FrameDue(WebGame& game) {
    const double now = emscripten_get_now();
    const double period = 1000.0 / engine::BatterySaver::MaxFrameRate(game.session->world().targetFrameRate);
    // A callback a little early still counts (a 60 Hz display's callbacks wander around 16.7 ms).
    if (game.nextDrawMs > 0.0 && now < game.nextDrawMs - 0.2 * period) return false;
    game.nextDrawMs = game.nextDrawMs > 0.0 && now < game.nextDrawMs + period ? game.nextDrawMs + period : now + period;
    return true;
}

void Frame(void* user) {
    auto& game = *static_cast<WebGame*>(user);
    outpost::render::PlayControls& controls = game.view.controls();
    if (game.view.hidden()) return;  // paused when it hid, and no frame would be seen
    if (!FrameDue(game)) return;
    if (controls.TakeRestart()) game.session->RestartLevel();
    const bool resized = game.view.RefreshSize();
    // The clock starts at the first frame and again after each pause, so neither loading the
    // page nor the time away is played as one long frame.
    if (const auto length =
            controls.BeginFrame(outpost::render::PlayControls::Clock::now(), game.session->world().targetFrameRate)) {
        game.session->StepFrame(*length);
        if (!game.firstFrameShown) outpost::render::MarkStartup("stepped");
        game.view.ObserveMotion();
        game.pausedFrameDrawn = false;
    } else if (game.pausedFrameDrawn && !resized) {
        return;  // the still scene under the panel is on the screen already; spare the battery
    } else {
        game.pausedFrameDrawn = true;
    }
    game.view.Render(game.playerSteers);
    if (!game.firstFrameShown) {
        game.firstFrameShown = true;
        outpost_page_first_frame();
    } else if (!game.soundStarted) {
        // Through the browser's Web Audio, from the frame after the first: the browser shows a
        // frame only once its callback returns, so opening the sound in the first would hold the
        // picture back. Pages start their sound at the player's first touch.
        game.soundStarted = true;
        session::StartDeviceSound();
    }
}

int Start() {
    outpost::render::MarkStartup("main");
    std::vector<std::string> args;
    if (!PageArguments(args)) {
        Fail("the page's address: the seed or level option is too long");
        return 2;
    }
    auto parsed = outpost::app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        Fail("the page's address: " + parsed.error);
        return 2;
    }
    const auto& cl = parsed.line;
    engine::Log::SetEcho(true);  // the browser's console

    session::SessionOptions options;
    options.contentDir = kContentDir;
    options.seed = cl.seed;
    options.dataDir = kDataDir;
    engine::Storage::SetWrittenHook([] { outpost_page_persist(); });
    if (outpost_page_can_vibrate()) engine::Vibration::SetHook([](int ms) { outpost_page_vibrate(ms); });
    // The shipped levels' navigation meshes come baked; without the file each level bakes its own.
    if (std::string meshes, why;
        engine::Storage::ReadTextFile(kNavMeshesPath, meshes) && !engine::NavMesh::AddPrebaked(meshes, &why))
        engine::Log::Warning(std::string("Navigation: ") + kNavMeshesPath + " is not used: " + why);
    std::vector<content::ContentError> errors;
    auto game = std::make_unique<WebGame>();
    game->session = session::GameSession::Create(options, scene::GameRows(), errors);
    if (!game->session) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        Fail(std::to_string(errors.size()) + " content fault(s); the game does not start");
        return 2;
    }
    outpost::render::MarkStartup("session");
    if (cl.autoplay) game->session->SetAutoPlay();
    game->playerSteers = !cl.autoplay;
    if (cl.recordFile) game->session->StartRecording();
    if (cl.startLevel && !game->session->SetStartLevel(*cl.startLevel)) {
        Fail("level=" + std::to_string(*cl.startLevel) + " is past the last level (the content has " +
             std::to_string(game->session->content().levels.size()) + ")");
        return 2;
    }
    std::string error;
    game->view.SetMaxPixelRatio(kMaxPixelRatio);
    if (!game->view.Open("#canvas", kFontPath, &error)) {
        Fail(error);
        return 1;
    }
    if (game->playerSteers) game->session->world().SetInputSource(&game->view.controls().input());
    gGame = game.release();
    // The browser paces the frames (requestAnimationFrame); main returns and the page lives on.
    emscripten_set_main_loop_arg(Frame, gGame, 0, false);
    return 0;
}

}  // namespace

extern "C" {

// The summary line a headless run prints, for the state of the page's game at this moment.
EMSCRIPTEN_KEEPALIVE const char* outpost_summary() {
    if (!gGame || !gGame->session) return "";
    gGame->summary = gGame->session->Summary().ToLine();
    return gGame->summary.c_str();
}

// The pause panel's buttons while it is up (or the settings' controls while they show), for tests
// that tap them: a JSON list of {"name", "label", "x", "y", "w", "h"} in CSS pixels from the
// canvas's top-left corner; [] while playing.
EMSCRIPTEN_KEEPALIVE const char* outpost_pause_buttons() {
    if (!gGame) return "[]";
    const outpost::render::PlayControls& controls = gGame->view.controls();
    std::string& out = gGame->summary;
    out = "[";
    if (controls.paused()) {
        const double scale = gGame->view.pixelsPerCssPixel();
        const double height = gGame->view.height();
        char item[320];
        const auto add = [&](const std::string& name, const std::string& label, engine::Vector4 r) {
            std::snprintf(item, sizeof item,
                          "%s{\"name\":\"%s\",\"label\":\"%s\",\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}",
                          out.size() > 1 ? "," : "", name.c_str(), label.c_str(), r.x / scale,
                          (height - r.y - r.w) / scale, r.z / scale, r.w / scale);
            out += item;
        };
        if (controls.panel().settingsOpen()) {
            for (const auto& c : controls.panel().settings().controls()) add(c.name, c.label, c.rect);
        } else {
            for (const auto& b : controls.panel().buttons()) add(b.label, b.label, b.rect);
        }
    }
    out += "]";
    return out.c_str();
}

// The on-screen pause button while the game runs, for tests that tap it: {"x", "y", "w", "h"} in
// CSS pixels from the canvas's top-left corner; {} while the panel is up.
EMSCRIPTEN_KEEPALIVE const char* outpost_pause_button() {
    if (!gGame) return "{}";
    const outpost::render::PlayControls& controls = gGame->view.controls();
    std::string& out = gGame->summary;
    out = "{}";
    if (controls.paused()) return out.c_str();
    const double scale = gGame->view.pixelsPerCssPixel();
    const double height = gGame->view.height();
    const engine::Vector4 r = controls.panel().opener().rect();
    char item[160];
    std::snprintf(item, sizeof item, "{\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", r.x / scale,
                  (height - r.y - r.w) / scale, r.z / scale, r.w / scale);
    out = item;
    return out.c_str();
}

// 1 while the floating joystick is held (and drawn), 0 otherwise.
EMSCRIPTEN_KEEPALIVE int outpost_joystick_shown() {
    return gGame && gGame->view.controls().input().joystick().active() ? 1 : 0;
}

// A developer shortcut, as the desktop's keys: completes the level now, which advances and
// saves the reached level as a win does.
EMSCRIPTEN_KEEPALIVE int outpost_complete_level() {
    if (!gGame || !gGame->session) return 0;
    auto& manager = gGame->session->scene().levelManager;
    if (!manager) return 0;
    manager->CompleteLevel();
    return 1;
}

// The record of the play so far (with ?record=1), as base64 for the page to offer as a download;
// "" when the page is not recording.
EMSCRIPTEN_KEEPALIVE const char* outpost_record() {
    if (!gGame || !gGame->session) return "";
    gGame->summary.clear();
    const std::optional<session::Replay> record = gGame->session->FinishRecording();
    if (!record) return "";
    const std::vector<std::uint8_t> bytes = session::EncodeReplay(*record);
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string& out = gGame->summary;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                                (i + 1 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0u) |
                                (i + 2 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 2]) : 0u);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out.c_str();
}

// Plays a record (base64 of its bytes, as outpost_record gives them out) in a session of its own,
// as `outpost --replay FILE` does, and gives back its exit code, the summary line of the state it
// reached and what went wrong, one to a line: "code\nsummary\nmessage". The page's own game ends
// first: a session's level cycle, pools and event bus are the game's one set, which two live sessions
// would share, so the record plays as alone as on the desktop (reload the page to play again).
EMSCRIPTEN_KEEPALIVE const char* outpost_replay(const char* base64) {
    static std::string out;
    if (gGame && gGame->session) {
        emscripten_cancel_main_loop();
        gGame->session.reset();
    }
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char* c = base64; *c; ++c) {
        int v = -1;
        if (*c >= 'A' && *c <= 'Z') v = *c - 'A';
        else if (*c >= 'a' && *c <= 'z') v = *c - 'a' + 26;
        else if (*c >= '0' && *c <= '9') v = *c - '0' + 52;
        else if (*c == '+') v = 62;
        else if (*c == '/') v = 63;
        if (v < 0) continue;  // padding
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if ((count += 6) >= 8) {
            count -= 8;
            bytes.push_back(static_cast<std::uint8_t>((bits >> count) & 0xff));
        }
    }
    std::string error;
    const std::optional<session::Replay> record = session::DecodeReplay(bytes, &error);
    outpost::app::ReplayResult result;
    if (!record) {
        result.exitCode = 2;
        result.message = "the record: " + error;
    } else {
        result = outpost::app::PlayRecord(*record, "the record", kContentDir, "");
    }
    out = std::to_string(result.exitCode) + "\n" + result.summary + "\n" + result.message;
    return out.c_str();
}

}  // extern "C"

int main() {
    try {
        return Start();
    } catch (const std::exception& e) {
        Fail(std::string("stopped by an unexpected error: ") + e.what());
        return 1;
    }
}
