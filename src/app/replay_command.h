#pragma once
// --record and --replay: writing a run's record when it ends, and playing one back headless.
#include "app/command_line.h"
#include "session/game_session.h"

namespace outpost::app {

// Before the run: whether --record can be kept whole. False (with its line on standard error) when
// something other than a regular file stands at its path, or when the run asked for could outgrow
// a record.
bool CheckRecordStart(const CommandLine& cl);

// Writes the run's record when --record asked for one; false (with its line on standard error)
// when it cannot be written.
bool WriteRecord(const CommandLine& cl, content::GameSession& session);

// Plays the record of --replay FILE without a window and prints the summary; the exit code
// (kExitBadInput for a bad record or other content, kExitReplayParted when it went another way).
int RunReplay(const CommandLine& cl);

}  // namespace outpost::app
