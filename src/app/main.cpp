// The game executable: window, screenshot and headless modes.
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/command_line.h"
#include "app/designer_commands.h"
#include "app/replay_command.h"
#include "app/startup_report.h"
#include "content/content_registry.h"
#include "session/game_session.h"
#include "content/input_timeline.h"
#include "platform/audio/audio.h"
#include "platform/exit_code.h"
#include "session/game_sound_output.h"
#include "platform/log.h"
#include "platform/world.h"
#ifdef OUTPOST_HAS_RENDER
#include "app/content_reload.h"
#include "render/render_app.h"
#include "scene/game_registry.h"
#endif

namespace {

using outpost::app::Mode;
namespace content = outpost::content;
namespace scene = outpost::scene;
namespace session = outpost::session;

using engine::kExitBadInput;

// Ends the mix however the run ends, so that a WAV file always gets its sizes.
struct SoundScope {
    // Drops any error, as a destructor has nobody to hand it to. After Finish has run, this calls
    // Stop a second time, so Stop must bear a repeated call.
    ~SoundScope() { engine::Audio::Stop(); }
    // False after printing why, when the mix lost something.
    static bool Finish() {
        std::string error;
        // True when Stop has nothing to report, which leaves error unused; otherwise Stop fills it
        // with the reason printed below.
        if (engine::Audio::Stop(&error)) return true;
        std::fprintf(stderr, "outpost: %s\n", error.c_str());
        return false;
    }
};

// Prints one line for each error and then their count; what is a singular noun phrase, so one
// error with "content" reads "1 content fault" and three read "3 content faults".
void PrintErrors(const std::vector<content::ContentError>& errors, const char* what) {
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    std::fprintf(stderr, "outpost: %zu %s %s; the game does not start\n", errors.size(), what,
                 errors.size() == 1 ? "fault" : "faults");
}

// Carries out a parsed command line and returns the process's exit code. Replays and designer
// commands leave at once, before a session is made here; the other runs share the set-up and part
// at the switch on the mode.
int Run(const outpost::app::CommandLine& cl) {
    if (cl.replayFile) return outpost::app::RunReplay(cl);
    if (cl.designer.command != outpost::app::DesignerCommand::None) return outpost::app::RunDesignerCommand(cl);
    std::vector<engine::ScriptedInput::Entry> timeline;
    // Read before the session is made, so a faulty timeline ends the run early; the entries are
    // moved into the session further down.
    if (cl.inputFile) {
        std::vector<content::ContentError> errors;
        timeline = content::LoadInputTimeline(*cl.inputFile, errors);
        if (!errors.empty()) {
            PrintErrors(errors, "input timeline");
            return kExitBadInput;
        }
    }
    // A window run shows the log as it goes; a run without one shows its errors and keeps the
    // other lines as counts in its summary.
    if (cl.mode == Mode::Window) engine::Log::SetEcho(true);
    else engine::Log::SetEchoFrom(engine::LogLevel::Error);

    session::SessionOptions options;
    if (cl.contentDir) options.contentDir = *cl.contentDir;
    // Stays empty when no seed was given, unless the run is recorded.
    options.seed = cl.seed;
    // A recorded run needs a seed it can name: the clock's, fixed now, when none is given.
    if (cl.recordFile && !options.seed)
        options.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    options.dataDir = cl.dataDir;
    std::vector<content::ContentError> errors;
    // An empty result means the content could not be used, and errors then says why. Mere warnings
    // still give a session and are printed below.
    auto session = session::GameSession::Create(options, scene::GameRows(), errors);
    if (!session) {
        PrintErrors(errors, "content");
        return kExitBadInput;
    }
    for (const auto& w : session->contentWarnings()) std::fprintf(stderr, "warning: %s\n", w.ToString().c_str());
    if (cl.inputFile) session->SetInputTimeline(std::move(timeline));
    // Without a skill on the command line, autoplay plays as Expert.
    if (cl.autoplay) session->SetAutoPlay(cl.designer.skill.value_or(outpost::autoplay::PlaySkill::Expert));
    if (cl.startLevel && !session->SetStartLevel(*cl.startLevel)) {
        std::fprintf(stderr, "outpost: --level %d is past the last level (the content has %zu)\n", *cl.startLevel,
                     session->content().levels.size());
        return kExitBadInput;
    }

    if (cl.frameProfile) session->SetFrameProfile(*cl.frameProfile);
    // Recording starts once the timeline, autoplay, start level and frame profile are set, and
    // before the first frame is stepped, so the record covers the run from its beginning. The
    // target is checked first, so that a long run is not played for a record that cannot be kept.
    if (!outpost::app::CheckRecordStart(cl)) return engine::kExitScreenshotFailed;
    if (cl.recordFile) session->StartRecording();

    // Declared after session, so it is destroyed first: the mix ends while the session still
    // exists, also on an early return or an exception.
    SoundScope sound;
    switch (cl.mode) {
        case Mode::Headless: {
            if (cl.audioOut) {
                std::string error;
                if (!session::StartFileSound(*cl.audioOut, &error)) {
                    std::fprintf(stderr, "outpost: --audio-out: %s\n", error.c_str());
                    return kExitBadInput;
                }
            }
            if (cl.traceEvery) {
                // Prints a summary after each stretch except the last, which is printed below the
                // loop. With traceEvery 10 and 25 seconds, t takes 10 and 20, leaving about 5
                // seconds to step; with 20 seconds, t takes only 10, so the final state is not
                // printed twice. traceEvery must be above zero, or t never reaches the end.
                for (double t = *cl.traceEvery; t < *cl.seconds; t += *cl.traceEvery) {
                    session->StepSeconds(*cl.traceEvery);
                    std::printf("%s\n", session->Summary().ToLine().c_str());
                }
                // Measured on the world's clock and not from t, because stretches are played in
                // whole frames and can run a little over; the rest is shortened by what was
                // already played.
                const double done = session->world().time();
                if (*cl.seconds > done) session->StepSeconds(*cl.seconds - done);
            } else {
                session->StepSeconds(*cl.seconds);
            }
            std::printf("%s\n", session->Summary().ToLine().c_str());
            // Flushed so that the summary is out before the record or the mix may write to
            // standard error.
            std::fflush(stdout);
            // Both results are taken before they are combined: a record that fails must not keep
            // the mix from being finished and its own error from being printed.
            const bool recorded = outpost::app::WriteRecord(cl, *session);
            const bool mixed = SoundScope::Finish();
            return recorded && mixed ? engine::kExitDone : engine::kExitScreenshotFailed;
        }
        case Mode::Screenshot: {
#ifdef OUTPOST_HAS_RENDER
            outpost::render::RenderOptions ro;
            ro.visible = false;
            if (cl.size) std::tie(ro.width, ro.height) = *cl.size;
            ro.screenshotPath = cl.screenshotFile;
            ro.screenshotSeconds = static_cast<float>(*cl.seconds);
            // The session moves on only through this callback, by a fixed 1/60 s a call, whatever
            // the real time a frame takes to draw.
            int rc = outpost::render::RenderScreenshot(session->world(), ro, [&] { session->StepFrame(1.0f / 60.0f); });
            if (rc == 0) std::printf("%s\n", session->Summary().ToLine().c_str());
            // A failed screenshot keeps its own exit code and writes no record; a failed record
            // turns a good screenshot into a failed run.
            if (rc == 0 && !outpost::app::WriteRecord(cl, *session)) rc = engine::kExitScreenshotFailed;
            return rc;
#else
            std::fprintf(stderr, "outpost: this build has no renderer, so --screenshot is not available\n");
            return engine::kExitNoDisplay;
#endif
        }
        case Mode::Window: {
#ifdef OUTPOST_HAS_RENDER
            // Zero stands for no time limit, which the step callback tests for.
            const double limit = cl.seconds.value_or(0.0);
            double elapsed = 0.0;
            outpost::render::RenderOptions ro;
            // With autoplay on, input from the window is switched off.
            ro.windowInput = !cl.autoplay;
            if (cl.size) std::tie(ro.width, ro.height) = *cl.size;
            outpost::render::WindowCallbacks callbacks;
            // Returning false ends the run. The callback holds session, elapsed and limit by
            // reference, so they must outlive RunWindow. The frame is played before the checks, so
            // the one that reaches a limit of 10 seconds still counts.
            callbacks.stepFrame = [&](float seconds) {
                session->StepFrame(seconds);
                elapsed += seconds;
                if (session->RecordFull()) {
                    // Ended here rather than cut: what was played is recorded whole.
                    std::fprintf(stderr, "outpost: the record is full (at most %zu bytes); the run ends here\n",
                                 session::kMaxReplayBytes);
                    return false;
                }
                return limit <= 0.0 || elapsed < limit;
            };
            callbacks.restartLevel = [&] { session->RestartLevel(); };
            // The sound device and the sounds are made once the first frame shows: the game's
            // requests before then cost nothing, and the music follows on the next frame.
            callbacks.afterFirstFrame = [] {
                outpost::app::ReportFirstFrame();
                session::StartDeviceSound();
            };
            // Stays empty unless watching was asked for. The callbacks refer to it and point at
            // its notice, so it is declared out here, where it lasts until RunWindow has returned.
            std::optional<outpost::app::ContentReload> reload;
            if (cl.designer.watch) {
                reload.emplace(*session);
                callbacks.reloadContent = [&] { reload->Reload(); };
                callbacks.beforePass = [&] { reload->BeforeFrame(); };
                // Asks the session each time instead of keeping the reference given to RunWindow,
                // so the window gets whichever world the session holds after a reload.
                callbacks.currentWorld = [&]() -> engine::World& { return session->world(); };
                callbacks.notice = &reload->notice();
            }
            const int rc = outpost::render::RunWindow(session->world(), ro, callbacks);
            // However the window ended (its time up, closed, quit), the run tells what happened.
            if (rc == 0) {
                // Kept in a variable so that the reload can have its say on the summary before the
                // line is printed.
                session::RunSummary summary = session->Summary();
                if (reload) reload->Tell(summary);
                std::printf("%s\n", summary.ToLine().c_str());
                std::fflush(stdout);
                if (!outpost::app::WriteRecord(cl, *session)) return engine::kExitScreenshotFailed;
            }
            return rc;
#else
            std::fprintf(stderr, "outpost: this build has no renderer; run with --headless --seconds S\n");
            return engine::kExitNoDisplay;
#endif
        }
        // Help and Version are answered in main and do not get this far.
        default:
            return engine::kExitDone;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Comes first, so that reading the command line falls after the mark.
    outpost::app::MarkProcessStart();
    // Leaves out argv[0], the program's name.
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = outpost::app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "outpost: %s\n", parsed.error.c_str());
        return kExitBadInput;
    }
    const auto& cl = parsed.line;
    if (cl.mode == Mode::Help) {
        std::fputs(outpost::app::UsageText().c_str(), stdout);
        return engine::kExitDone;
    }
    if (cl.mode == Mode::Version) {
        std::printf("outpost %s\n", OUTPOST_VERSION);
        return engine::kExitDone;
    }
    // Unwinding to the handler destroys Run's locals, so the mix is ended before the message is
    // printed. Only exceptions derived from std::exception are caught.
    try {
        return Run(cl);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "outpost: stopped by an unexpected error: %s\n", e.what());
        return engine::kExitUnexpected;
    }
}
