/*
 * Hands the parsed line to the runner of its one stored command and passes the runner's exit code
 * back unchanged.
 */
#include "app/designer_commands.h"

#include "app/balance_command.h"
#include "app/check_command.h"
#include "app/command_line.h"
#include "app/plan_view_command.h"
#include "app/schema_command.h"
#include "platform/exit_code.h"

namespace outpost::app {

int RunDesignerCommand(const CommandLine& line) {
    switch (line.designer.command) {
        case DesignerCommand::Check:
            return RunCheck(line);
        case DesignerCommand::Balance:
            return RunBalance(line);
        case DesignerCommand::PlanView:
            return RunPlanView(line);
        case DesignerCommand::WriteSchemas:
            return RunWriteSchemas(line);
        // With no command nothing runs. Leaving out a default label lets a compiler warn when a
        // new command has no case.
        case DesignerCommand::None:
            break;
    }
    return engine::kExitDone;
}

}  // namespace outpost::app
