/*
 * Checks a content folder against the game's registry and reports what it finds on standard error.
 * One entry point ends there with a verdict and an exit code, while the other hands the checked
 * content on to a command that goes on to use it.
 */
#include "app/check_command.h"

#include <cstdio>

#include "app/command_line.h"
#include "platform/exit_code.h"
#include "platform/log.h"
#include "session/content_check.h"
#include "scene/game_registry.h"

namespace outpost::app {

// Unlike RunCheck, it stays silent about warnings and prints a verdict only on failure, so that
// standard output is left to the calling command's own report.
std::optional<content::LoadResult> CheckedContentFor(const CommandLine& line) {
    namespace content = outpost::content;
    engine::Log::SetEchoFrom(engine::LogLevel::Error);
    const std::string dir = line.contentDir.value_or(content::DefaultContentDir());
    content::LoadResult checked = session::CheckContentFolder(dir, scene::GameRows());
    if (!checked.ok()) {
        for (const auto& e : checked.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        std::fprintf(stderr, "%s\n", session::CheckVerdict(dir, checked).c_str());
        return std::nullopt;
    }
    const std::size_t levels = checked.content.levels.size();
    // Levels count from 0: with three levels --level 2 is the last, and 3 is refused. The parser
    // can't check this, as it runs before any content is read.
    if (line.startLevel && static_cast<std::size_t>(*line.startLevel) >= levels) {
        std::fprintf(stderr, "outpost: --level %d is past the last level (the content has %zu)\n", *line.startLevel,
                     levels);
        return std::nullopt;
    }
    return checked;
}

int RunCheck(const CommandLine& line) {
    namespace content = outpost::content;
    // The navigation bakes may log; a check shows only what it found.
    engine::Log::SetEchoFrom(engine::LogLevel::Error);
    const std::string dir = line.contentDir.value_or(content::DefaultContentDir());
    const content::LoadResult result = session::CheckContentFolder(dir, scene::GameRows());
    for (const content::ContentError& e : result.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    for (const content::ContentError& w : result.warnings) std::fprintf(stderr, "warning: %s\n", w.ToString().c_str());
    // The verdict goes to standard output and the findings to standard error, so the two can be
    // redirected apart.
    std::printf("%s\n", session::CheckVerdict(dir, result).c_str());
    return result.ok() ? engine::kExitDone : engine::kExitBadInput;
}

}  // namespace outpost::app
