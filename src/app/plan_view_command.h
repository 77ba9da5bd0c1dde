#pragma once
// outpost --plan-view FILE.png --level N, or --plan-view DIR for every level: the level drawn
// from straight above, with a legend and a scale.
namespace outpost::app {
struct CommandLine;
int RunPlanView(const CommandLine& line);
}  // namespace outpost::app
