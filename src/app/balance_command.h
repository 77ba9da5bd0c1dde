#pragma once
// outpost --balance: plays every level from its start with the test player for each seed,
// headless and in parallel, and prints how hard and how long each level plays.
namespace outpost::app {
struct CommandLine;
int RunBalance(const CommandLine& line);
}  // namespace outpost::app
