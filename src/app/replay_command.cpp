#include "app/replay_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "platform/audio/audio.h"
#include "platform/exit_code.h"
#include "platform/log.h"
#include "session/game_sound_output.h"
#include "session/replay.h"

namespace outpost::app {
namespace {

// A data folder of the replay's own, so that a replay neither starts from nor changes the
// player's saved level (the record names the level it starts at).
struct ScratchDataDir {
    std::filesystem::path path;
    ScratchDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "outpost-replay-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchDataDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

bool CheckRecordStart(const CommandLine& cl) {
    if (!cl.recordFile) return true;
    if (const std::string why = content::CheckRecordTarget(*cl.recordFile); !why.empty()) {
        std::fprintf(stderr, "outpost: --record %s: %s; the run is not started\n", cl.recordFile->c_str(), why.c_str());
        return false;
    }
    if (!cl.seconds) return true;  // a window without a time limit ends when its record is full
    // The most frames the run can play: its shortest frame decides.
    double shortestFrame = 1.0 / 60.0;
    if (cl.frameProfile) shortestFrame = (1.0 - cl.frameProfile->jitter) / cl.frameProfile->fps;
    double frames = *cl.seconds / shortestFrame + 2.0;
    if (cl.traceEvery) frames += *cl.seconds / *cl.traceEvery;  // each stretch rounds up by a frame at most
    if (static_cast<double>(content::RecordBytes(static_cast<std::uint64_t>(frames), *cl.seconds + 1.0)) <=
        static_cast<double>(content::kMaxReplayBytes))
        return true;
    std::fprintf(stderr,
                 "outpost: --record: a run of %.0f s does not fit in one record, which holds at most %zu bytes "
                 "(about %.0f s of play at 60 frames a second); record a shorter run\n",
                 *cl.seconds, content::kMaxReplayBytes, content::RecordSecondsAtSixty());
    return false;
}

bool WriteRecord(const CommandLine& cl, content::GameSession& session) {
    if (!cl.recordFile) return true;
    std::string error;
    const std::optional<content::Replay> record = session.FinishRecording();
    if (record && content::WriteReplayFile(*cl.recordFile, *record, error)) return true;
    std::fprintf(stderr, "outpost: the record could not be written to %s: %s\n", cl.recordFile->c_str(), error.c_str());
    return false;
}

int RunReplay(const CommandLine& cl) {
    std::string error;
    const std::optional<content::Replay> record = content::LoadReplayFile(*cl.replayFile, error);
    if (!record) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return engine::kExitBadInput;
    }
    engine::Log::SetEchoFrom(engine::LogLevel::Error);
    ScratchDataDir scratch;
    content::SessionOptions options;
    if (cl.contentDir) options.contentDir = *cl.contentDir;
    options.seed = record->seed;
    options.dataDir = cl.dataDir ? *cl.dataDir : scratch.path.string();
    std::vector<content::ContentError> errors;
    auto session = content::GameSession::Create(options, content::ContentRegistry::Game(), errors);
    if (!session) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        std::fprintf(stderr, "outpost: %zu content %s; the record is not played\n", errors.size(),
                     errors.size() == 1 ? "fault" : "faults");
        return engine::kExitBadInput;
    }
    if (session->contentDigest() != record->contentDigest) {
        std::fprintf(stderr,
                     "outpost: %s was recorded with other content (digest %016llx; the content read now has %016llx): "
                     "replay it with the content it was made with (--content DIR)\n",
                     cl.replayFile->c_str(), static_cast<unsigned long long>(record->contentDigest),
                     static_cast<unsigned long long>(session->contentDigest()));
        return engine::kExitBadInput;
    }
    // The replayed run's mix, frame by frame as the frames were recorded: the same file the run
    // itself would have written with --audio-out.
    struct SoundScope {
        ~SoundScope() { engine::Audio::Stop(); }
    } sound;
    if (cl.audioOut) {
        std::string why;
        if (!content::StartFileSound(*cl.audioOut, &why)) {
            std::fprintf(stderr, "outpost: --audio-out: %s\n", why.c_str());
            return engine::kExitBadInput;
        }
    }
    const auto outcome = session->PlayReplay(*record, [&](int minute, double gameTime, std::uint64_t hash) {
        if (cl.minuteHashes) std::printf("minute=%d time=%.3f hash=%016llx\n", minute, gameTime, static_cast<unsigned long long>(hash));
    });
    if (!outcome.started) {
        std::fprintf(stderr, "outpost: %s starts at level index %d, which this content does not have\n",
                     cl.replayFile->c_str(), record->startLevel);
        return engine::kExitBadInput;
    }
    std::printf("%s\n", session->Summary().ToLine().c_str());
    std::fflush(stdout);
    std::string mixError;
    if (cl.audioOut && !engine::Audio::Stop(&mixError)) {
        std::fprintf(stderr, "outpost: %s\n", mixError.c_str());
        return engine::kExitScreenshotFailed;
    }
    if (outcome.firstPartedMinute > 0 || outcome.finalHash != record->finalHash) {
        if (outcome.firstPartedMinute > 0)
            std::fprintf(stderr, "outpost: the replay went another way than its record from minute %d of game time on\n",
                         outcome.firstPartedMinute);
        else
            std::fprintf(stderr, "outpost: the replay ended at state hash %016llx, its record at %016llx\n",
                         static_cast<unsigned long long>(outcome.finalHash),
                         static_cast<unsigned long long>(record->finalHash));
        return engine::kExitReplayParted;
    }
    return engine::kExitDone;
}


}  // namespace outpost::app
