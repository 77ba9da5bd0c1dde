#include "app/plan_view_command.h"

#include <cstdio>

#include "platform/exit_code.h"

namespace outpost::app {

int RunPlanView(const CommandLine&) {
    std::fprintf(stderr, "outpost: --plan-view is not ready yet\n");
    return engine::kExitBadInput;
}

}  // namespace outpost::app
