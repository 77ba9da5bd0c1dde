#pragma once
// The designers' commands that play nothing in a window: --check, --balance, --plan-view, --write-schemas.
namespace outpost::app {
struct CommandLine;
// Runs the command the line names; its exit code.
int RunDesignerCommand(const CommandLine& line);
}  // namespace outpost::app
