#pragma once
// The game's command line. Every flag takes its value as the next argument or after "=":
//   outpost --headless --seconds 30 --seed 7 --input walk.json
//   outpost --screenshot shot.png --seconds=8
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/designer_options.h"
#include "session/frame_profile.h"

namespace outpost::app {

enum class Mode { Window, Headless, Screenshot, Help, Version };

struct CommandLine {
    Mode mode = Mode::Window;
    std::optional<double> seconds;  // [s, > 0] play to step (window mode: close after it)
    std::optional<std::uint64_t> seed;
    std::optional<std::string> inputFile;
    bool autoplay = false;                   // the test player steers (headless and screenshot runs)
    std::optional<std::int32_t> startLevel;  // play this level index instead of the saved one
    std::optional<double> traceEvery;        // [s] headless: a summary line every so many seconds of play
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::string screenshotFile;
    std::optional<std::pair<int, int>> size;  // [pixels] the window's or the screenshot's width and height
    std::optional<std::string> audioOut;      // headless: the run's mix as a 16-bit WAV file
    // Headless frame lengths from --fps, --jitter, --hitch, checked; none: the lab's 1/60 s.
    std::optional<session::FrameProfile> frameProfile;
    std::optional<std::string> recordFile;  // --record: write the run's record there at its end
    std::optional<std::string> replayFile;  // --replay: play a record headless (mode Headless)
    bool minuteHashes = false;              // with --replay: the state hash at every minute of game time
    DesignerOptions designer;               // --check, --watch, --balance, --plan-view and theirs
};

struct ParseResult {
    CommandLine line;
    std::string error;  // one line, empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace outpost::app
