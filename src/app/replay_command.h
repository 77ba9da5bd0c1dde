#pragma once
// --record and --replay: writing a run's record when it ends, and playing one back headless.
#include <cstdint>
#include <functional>
#include <string>

#include "app/command_line.h"
#include "session/game_session.h"
#include "session/replay.h"

namespace outpost::app {

// Before the run: whether --record can be kept whole. False (with its line on standard error) when
// something other than a regular file stands at its path, or when the run asked for could outgrow
// a record.
bool CheckRecordStart(const CommandLine& cl);

// Writes the run's record when --record asked for one; false (with its line on standard error)
// when it cannot be written.
bool WriteRecord(const CommandLine& cl, session::GameSession& session);

// What playing a record came to: the exit code, the summary line of the state it reached ("" when
// it was not played) and the lines that say what went wrong, one a line ("" when it matched).
struct ReplayResult {
    int exitCode = 0;
    std::string summary;
    std::string message;
};

// Plays a record without a window in a fresh session over `contentDir` ("" for the default) with
// the data folder `dataDir` ("" for a scratch folder of its own); `name` names the record in
// messages. The desktop's --replay and the page's window.outpostReplay both play through here.
// `audioOut` (when not "") takes the replayed run's mix as a WAV file, frame by frame.
ReplayResult PlayRecord(const session::Replay& record, const std::string& name, const std::string& contentDir,
                        const std::string& dataDir,
                        const std::function<void(int minute, double gameTime, std::uint64_t hash)>& onMinute = {},
                        const std::string& audioOut = "");

// Plays the record of --replay FILE without a window and prints the summary; the exit code
// (kExitBadInput for a bad record or other content, kExitReplayParted when it went another way).
int RunReplay(const CommandLine& cl);

}  // namespace outpost::app
