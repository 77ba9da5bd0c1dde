#pragma once
// outpost --check [--content DIR]: every fault of the content at once, without a window and
// without playing, then a one-line verdict. Exit 0 when the content checks out, 2 when not.
namespace outpost::app {
struct CommandLine;
int RunCheck(const CommandLine& line);
}  // namespace outpost::app
