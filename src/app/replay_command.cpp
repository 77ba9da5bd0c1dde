/*
 * Guards the start and end of a recorded run and plays records back. Before a run, its largest
 * possible record is estimated from the shortest frame it may use; afterwards the finished record
 * goes to its file. Playback builds a session from the record's seed, insists on the same content
 * digest, and compares state hashes along the way and at the end. PlayRecord gathers its outcome
 * in a result, which RunReplay prints and turns into the exit code.
 */
#include "app/replay_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/scratch_folder.h"
#include "content/content_registry.h"
#include "platform/audio/audio.h"
#include "platform/exit_code.h"
#include "platform/log.h"
#include "session/game_sound_output.h"
#include "session/replay.h"
#include "scene/game_registry.h"

namespace outpost::app {
bool CheckRecordStart(const CommandLine& cl) {
    if (!cl.recordFile) return true;
    // An empty answer means that the path can take a record.
    if (const std::string why = session::CheckRecordTarget(*cl.recordFile); !why.empty()) {
        std::fprintf(stderr, "outpost: --record %s: %s; the run is not started\n", cl.recordFile->c_str(), why.c_str());
        return false;
    }
    if (!cl.seconds) return true;  // a window without a time limit ends when its record is full
    // The most frames the run can play: its shortest frame decides.
    double shortestFrame = 1.0 / 60.0;
    // Jitter shortens a frame by at most its share: at 60 fps with jitter 0.5 the shortest is 0.5
    // / 60, about 0.0083 s. Jitter must stay below 1 and fps above 0 for the division below to
    // make sense.
    if (cl.frameProfile) shortestFrame = (1.0 - cl.frameProfile->jitter) / cl.frameProfile->fps;
    // The 2 is a margin for rounding. Ten seconds at 1/60 s give 602 frames, and at the jittered
    // 0.0083 s about 1202.
    double frames = *cl.seconds / shortestFrame + 2.0;
    if (cl.traceEvery) frames += *cl.seconds / *cl.traceEvery;  // each stretch rounds up by a frame at most
    // The estimate errs on the high side, with a second added to the length as well, so a run let
    // through here should not outgrow its record midway.
    if (static_cast<double>(session::RecordBytes(static_cast<std::uint64_t>(frames), *cl.seconds + 1.0)) <=
        static_cast<double>(session::kMaxReplayBytes))
        return true;
    std::fprintf(stderr,
                 "outpost: --record: a run of %.0f s does not fit in one record, which holds at most %zu bytes "
                 "(about %.0f s of play at 60 frames a second); record a shorter run\n",
                 *cl.seconds, session::kMaxReplayBytes, session::RecordSecondsAtSixty());
    return false;
}

bool WriteRecord(const CommandLine& cl, session::GameSession& session) {
    // Having nothing to record counts as success, so callers need not ask first.
    if (!cl.recordFile) return true;
    std::string error;
    const std::optional<session::Replay> record = session.FinishRecording();
    // The file is written only if the session hands over a finished record.
    if (record && session::WriteReplayFile(*cl.recordFile, *record, error)) return true;
    std::fprintf(stderr, "outpost: the record could not be written to %s: %s\n", cl.recordFile->c_str(), error.c_str());
    return false;
}

ReplayResult PlayRecord(const session::Replay& record, const std::string& name, const std::string& contentDir,
                        const std::string& dataDir,
                        const std::function<void(int minute, double gameTime, std::uint64_t hash)>& onMinute,
                        const std::string& audioOut) {
    // Messages are collected here and not printed, so that each caller can show them in its own
    // way; every way out sets exitCode.
    ReplayResult result;
    // A data folder of the replay's own, so that a replay neither starts from nor changes the
    // player's saved level (the record names the level it starts at).
    ScratchFolder scratch("outpost-replay");
    session::SessionOptions options;
    if (!contentDir.empty()) options.contentDir = contentDir;
    options.seed = record.seed;
    // A folder named by the caller wins over the scratch one.
    options.dataDir = dataDir.empty() ? scratch.path.string() : dataDir;
    std::vector<content::ContentError> errors;
    // Declared after scratch, so the session is gone before its data folder is removed.
    auto session = session::GameSession::Create(options, scene::GameRows(), errors);
    if (!session) {
        for (const auto& e : errors) result.message += e.ToString() + "\n";
        result.message += "outpost: " + std::to_string(errors.size()) + " content " +
                          (errors.size() == 1 ? "fault" : "faults") + "; the record is not played\n";
        result.exitCode = engine::kExitBadInput;
        return result;
    }
    char line[512];
    // Checked before any frame is played: the same seed and input over other content would lead to
    // another game, and its parting would say nothing about the code.
    if (session->contentDigest() != record.contentDigest) {
        std::snprintf(line, sizeof line,
                      "outpost: %s was recorded with other content (digest %016llx; the content read now has %016llx): "
                      "replay it with the content it was made with (--content DIR)\n",
                      name.c_str(), static_cast<unsigned long long>(record.contentDigest),
                      static_cast<unsigned long long>(session->contentDigest()));
        result.message = line;
        result.exitCode = engine::kExitBadInput;
        return result;
    }
    // The replayed run's mix, frame by frame as the frames were recorded: the same file the run
    // itself would have written with --audio-out.
    struct SoundScope {
        // Ends the mix on the early returns below and on an exception. After a normal end Stop has
        // already been called when a file was asked for, and is called again here.
        ~SoundScope() { engine::Audio::Stop(); }
    } sound;
    if (!audioOut.empty()) {
        std::string why;
        if (!session::StartFileSound(audioOut, &why)) {
            result.message = "outpost: --audio-out: " + why + "\n";
            result.exitCode = engine::kExitBadInput;
            return result;
        }
    }
    // The wrapper is needed because onMinute may be empty, and calling an empty std::function
    // throws.
    const auto outcome = session->PlayReplay(record, [&](int minute, double gameTime, std::uint64_t hash) {
        if (onMinute) onMinute(minute, gameTime, hash);
    });
    if (!outcome.started) {
        std::snprintf(line, sizeof line, "outpost: %s starts at level index %d, which this content does not have\n",
                      name.c_str(), record.startLevel);
        result.message = line;
        result.exitCode = engine::kExitBadInput;
        return result;
    }
    // Set before the hashes are judged, so a replay that parted still shows the state it reached.
    result.summary = session->Summary().ToLine();
    // Zero means that no minute differed. The final hash is still compared after that, as a replay
    // can part after the last minute that was checked.
    if (outcome.firstPartedMinute > 0) {
        std::snprintf(line, sizeof line,
                      "outpost: the replay went another way than its record from minute %d of game time on\n",
                      outcome.firstPartedMinute);
        result.message = line;
        result.exitCode = engine::kExitReplayParted;
    } else if (outcome.finalHash != record.finalHash) {
        std::snprintf(line, sizeof line, "outpost: the replay ended at state hash %016llx, its record at %016llx\n",
                      static_cast<unsigned long long>(outcome.finalHash),
                      static_cast<unsigned long long>(record.finalHash));
        result.message = line;
        result.exitCode = engine::kExitReplayParted;
    } else {
        result.exitCode = engine::kExitDone;
    }
    std::string mixError;
    // Stopped here and not left to the destructor, which would lose the error. A replay that
    // parted keeps its exit code, since that is the graver finding; the mix's message is added in
    // either case.
    if (!audioOut.empty() && !engine::Audio::Stop(&mixError)) {
        result.message += "outpost: " + mixError + "\n";
        if (result.exitCode == engine::kExitDone) result.exitCode = engine::kExitScreenshotFailed;
    }
    return result;
}

int RunReplay(const CommandLine& cl) {
    std::string error;
    const std::optional<session::Replay> record = session::LoadReplayFile(*cl.replayFile, error);
    if (!record) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return engine::kExitBadInput;
    }
    engine::Log::SetEchoFrom(engine::LogLevel::Error);
    // Options that were not given are passed as empty strings, which PlayRecord takes as its
    // defaults.
    const ReplayResult result = PlayRecord(
        *record, *cl.replayFile, cl.contentDir.value_or(""), cl.dataDir.value_or(""),
        [&](int minute, double gameTime, std::uint64_t hash) {
            // Printed while the replay runs, so these lines come before the summary.
            if (cl.minuteHashes)
                std::printf("minute=%d time=%.3f hash=%016llx\n", minute, gameTime,
                            static_cast<unsigned long long>(hash));
        },
        cl.audioOut.value_or(""));
    // Empty when the record was not played. The flush puts the summary out ahead of the messages
    // on standard error.
    if (!result.summary.empty()) {
        std::printf("%s\n", result.summary.c_str());
        std::fflush(stdout);
    }
    // The messages carry their own line ends, and an empty one prints nothing.
    std::fputs(result.message.c_str(), stderr);
    return result.exitCode;
}

}  // namespace outpost::app
