// simrun state: prints a machine's state in one stable text (see
// platform/sim/sim_state_text.h): the spooler's printers, drivers, packages,
// monitors and ports, each service's state, the files and folders below the
// program's folders, the program's registry keys and its lock. Two machines
// in the same state print the same text, however they got there.
#include "platform/sim/sim_state_text.h"
#include "simrun_support.h"

namespace pos::simrun {
namespace {

int runState(const Args& args) {
    auto machine = loadMachine(args);
    if (!machine) return 2;
    for (const auto& line : sim::describeMachineState(*machine)) printLine(line);
    return 0;
}

const CommandRegistration kState{{"state", "prints a machine's state in one stable text (state, not history)",
                                  "simrun state --machine FILE", runState, {"machine"}}};

}  // namespace
}  // namespace pos::simrun
