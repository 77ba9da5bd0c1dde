#pragma once
// The designers' commands and flags of the command line:
//   outpost --check [--content DIR]                 every fault of the content at once, exit 0 or 2
//   outpost --watch [--content DIR]                 the window reloads the content when a file changes
//   outpost --balance [--seeds A-B] [--jobs N] [--skill S] [--level N] [--json]
//   outpost --plan-view FILE.png --level N | --plan-view DIR
//   outpost --write-schemas [--content DIR]          the schemas' parts that follow the game's rows
// The parser in command_line.cpp hands these flags here, so the rest of it stays as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "autoplay/play_skill.h"

namespace outpost::app {

struct CommandLine;

enum class DesignerCommand { None, Check, Balance, PlanView, WriteSchemas };

struct DesignerOptions {
    DesignerCommand command = DesignerCommand::None;
    bool watch = false;                         // window: reload the content when one of its files changes
    std::optional<autoplay::PlaySkill> skill;   // --skill: how well the test player plays
    std::uint64_t seedFirst = 1, seedLast = 5;  // --seeds A-B, both included
    bool seedsGiven = false;
    int jobs = 0;          // [>= 1] runs at once; 0: the machine's cores
    bool json = false;     // --balance: the report as JSON
    std::string planPath;  // --plan-view: a .png file (with --level) or a folder
};

// Whether `flag` is a designers' flag, and if so whether it takes a value.
std::optional<bool> DesignerFlag(std::string_view flag);
// Reads one designers' flag into `options`; the fault in one line, or empty.
std::string ApplyDesignerFlag(const std::string& flag, const std::optional<std::string>& value,
                              DesignerOptions& options);
// The combinations the designers' flags allow, once the whole line is read; the fault or empty.
std::string CheckDesignerFlags(const CommandLine& line, bool headless, bool screenshot);
// Their lines of --help.
std::string DesignerUsageText();

}  // namespace outpost::app
