#pragma once
// outpost --check [--content DIR]: every fault of the content at once, without a window and
// without playing, then a one-line verdict. Exit 0 when the content checks out, 2 when not.
#include <cstdint>
#include <optional>

#include "content/content_loader.h"

namespace outpost::app {
struct CommandLine;
int RunCheck(const CommandLine& line);

// The content a designers' command works on (--content DIR, or the game's own), checked: null
// after printing every fault and the verdict, or when --level names no level of it.
std::optional<content::LoadResult> CheckedContentFor(const CommandLine& line);
}  // namespace outpost::app
