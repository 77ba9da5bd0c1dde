#pragma once
// The game executable's exit codes, one table for the code, `outpost --help` and the README.
namespace engine {

enum ExitCode : int {
    kExitDone = 0,              // the run finished (or --help, --version)
    kExitUnexpected = 1,        // stopped by an unexpected error
    kExitOutOfPace = 1,         // --balance: a level was not won or played outside the pace game.json asks
    kExitBadInput = 2,          // bad options, content, input timeline or replay file
    kExitNoFont = 3,            // the interface font was not found
    kExitScreenshotFailed = 4,  // the screenshot, the record or the sound file could not be written
    kExitNoDisplay = 5,         // no display, or the window or renderer could not start (or this build has none)
    kExitReplayParted = 6,      // a replay did not reach the state its record did
};

// The table as --help prints it, one code a line.
inline constexpr const char* kExitCodeTable =
    "  0  done\n"
    "  1  stopped by an unexpected error; --balance: a level not won or out of its pace\n"
    "  2  bad options, content, input timeline or replay file\n"
    "  3  the interface font was not found\n"
    "  4  the screenshot, the record or the sound file could not be written\n"
    "  5  no display, or the window or renderer could not start\n"
    "  6  the replay went another way than its record\n";

}  // namespace engine
