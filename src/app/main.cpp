// The game executable: window, screenshot and headless modes.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "content/content_registry.h"
#include "session/game_session.h"
#include "content/input_timeline.h"
#include "platform/log.h"
#include "platform/world.h"
#ifdef OUTPOST_HAS_RENDER
#include "render/render_app.h"
#endif

namespace {

using outpost::app::Mode;
namespace content = outpost::content;

constexpr int kExitBadUsage = 2;

void PrintErrors(const std::vector<content::ContentError>& errors, const char* what) {
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    std::fprintf(stderr, "outpost: %zu %s %s; the game does not start\n", errors.size(), what,
                 errors.size() == 1 ? "fault" : "faults");
}

int Run(const outpost::app::CommandLine& cl) {
    std::vector<engine::ScriptedInput::Entry> timeline;
    if (cl.inputFile) {
        std::vector<content::ContentError> errors;
        timeline = content::LoadInputTimeline(*cl.inputFile, errors);
        if (!errors.empty()) {
            PrintErrors(errors, "input timeline");
            return kExitBadUsage;
        }
    }
    // A run without a window reports through its summary; a window run shows the log as it goes.
    engine::Log::SetEcho(cl.mode == Mode::Window);

    content::SessionOptions options;
    if (cl.contentDir) options.contentDir = *cl.contentDir;
    options.seed = cl.seed;
    options.dataDir = cl.dataDir;
    std::vector<content::ContentError> errors;
    auto session = content::GameSession::Create(options, content::ContentRegistry::Game(), errors);
    if (!session) {
        PrintErrors(errors, "content");
        return kExitBadUsage;
    }
    if (cl.inputFile) session->SetInputTimeline(std::move(timeline));
    if (cl.autoplay) session->SetAutoPlay();
    if (cl.startLevel && !session->SetStartLevel(*cl.startLevel)) {
        std::fprintf(stderr, "outpost: --level %d is past the last level (the content has %zu)\n", *cl.startLevel,
                     session->content().levels.size());
        return kExitBadUsage;
    }

    if (cl.fps || cl.jitter || cl.hitch) {
        content::FrameProfile profile;
        profile.fps = cl.fps.value_or(profile.fps);
        profile.jitter = cl.jitter.value_or(profile.jitter);
        profile.hitch = cl.hitch.value_or(profile.hitch);
        if (const std::string fault = profile.Check(); !fault.empty()) {
            std::fprintf(stderr, "outpost: %s\n", fault.c_str());
            return kExitBadUsage;
        }
        session->SetFrameProfile(profile);
    }

    switch (cl.mode) {
        case Mode::Headless: {
            if (cl.traceEvery) {
                for (double t = *cl.traceEvery; t < *cl.seconds; t += *cl.traceEvery) {
                    session->StepSeconds(*cl.traceEvery);
                    std::printf("%s\n", session->Summary().ToLine().c_str());
                }
                const double done = session->world().time();
                if (*cl.seconds > done) session->StepSeconds(*cl.seconds - done);
            } else {
                session->StepSeconds(*cl.seconds);
            }
            std::printf("%s\n", session->Summary().ToLine().c_str());
            std::fflush(stdout);
            return 0;
        }
        case Mode::Screenshot: {
#ifdef OUTPOST_HAS_RENDER
            outpost::render::RenderOptions ro;
            ro.visible = false;
            ro.screenshotPath = cl.screenshotFile;
            ro.screenshotSeconds = static_cast<float>(*cl.seconds);
            engine::World& world = session->world();
            int rc = outpost::render::RenderScreenshot(world, ro, [&world] { world.Step(1.0f / 60.0f); });
            if (rc == 0) std::printf("%s\n", session->Summary().ToLine().c_str());
            return rc;
#else
            std::fprintf(stderr, "outpost: this build has no renderer, so --screenshot is not available\n");
            return 1;
#endif
        }
        case Mode::Window: {
#ifdef OUTPOST_HAS_RENDER
            const double limit = cl.seconds.value_or(0.0);
            double elapsed = 0.0;
            outpost::render::RenderOptions ro;
            ro.windowInput = !cl.autoplay;
            outpost::render::WindowCallbacks callbacks;
            callbacks.stepFrame = [&](float seconds) {
                session->StepFrame(seconds);
                elapsed += seconds;
                return limit <= 0.0 || elapsed < limit;
            };
            callbacks.restartLevel = [&] { session->RestartLevel(); };
            const int rc = outpost::render::RunWindow(session->world(), ro, callbacks);
            // However the window ended (its time up, closed, quit), the run tells what happened.
            if (rc == 0) {
                std::printf("%s\n", session->Summary().ToLine().c_str());
                std::fflush(stdout);
            }
            return rc;
#else
            std::fprintf(stderr, "outpost: this build has no renderer; run with --headless --seconds S\n");
            return 1;
#endif
        }
        default: return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = outpost::app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "outpost: %s\n", parsed.error.c_str());
        return kExitBadUsage;
    }
    const auto& cl = parsed.line;
    if (cl.mode == Mode::Help) {
        std::fputs(outpost::app::UsageText().c_str(), stdout);
        return 0;
    }
    if (cl.mode == Mode::Version) {
        std::printf("outpost %s\n", OUTPOST_VERSION);
        return 0;
    }
    try {
        return Run(cl);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "outpost: stopped by an unexpected error: %s\n", e.what());
        return 1;
    }
}
