#include "cli/command_entry.h"

#include <chrono>
#include <utility>

#include "app/app_context.h"
#include "cli/command_run.h"
#include "cli/exit_codes.h"
#include "i18n/language_loader.h"

namespace pos::cli {
namespace {

// How long the command waits for a worker left running when its result is
// in (a test print past its limit): its device and network waits end
// within this.
constexpr std::chrono::seconds kLeftJobsWait{15};

}  // namespace

bool hasArguments(std::wstring_view commandLine) {
    return commandLine.find_first_not_of(L" \t\r\n") != std::wstring_view::npos;
}

int runCommandLine(EntryServices& services, void* instanceHandle, std::wstring_view commandLine,
                   ProgressWindowFactory progressWindows) {
    const ParsedCommand command = parseCommandLine(splitCommandLine(commandLine));
    // The install, the removal and the test print start outside programs
    // through the shell, which wants COM; nothing here needs OLE.
    const Action action = command.value.action;
    const bool shell = command.ok() && (action == Action::Install || action == Action::Remove || action == Action::TestPrint);
    const ComUse com = shell ? ComUse::Com : ComUse::None;
    AppContext* context = startProcess(services, instanceHandle, com);
    if (!context) return exitcode::kFailure;
    loadStartLanguage(context->resources(), context->defaultLanguage());
    CommandOutput out(*context, services.platform.session, services.toolkit.messageBoxes(), command.value.quiet, std::move(progressWindows));
    const int code = runCommand(command, commandLine, out);
    // A test print's worker may still be sending: the command waits a little
    // for it to stop (its device waits are bounded), but a worker held past
    // that by the system does not keep the process: the test print's limit
    // bounds the command.
    context->jobs.requestStopAll();
    if (!context->jobs.joinAllFor(kLeftJobsWait)) return code;
    endProcess(services, com);
    return code;
}

}  // namespace pos::cli
