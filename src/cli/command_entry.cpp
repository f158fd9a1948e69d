#include "cli/command_entry.h"

#include "app/app_context.h"
#include "cli/command_run.h"
#include "cli/exit_codes.h"
#include "i18n/language_loader.h"

namespace pos::cli {

bool hasArguments(std::wstring_view commandLine) {
    return commandLine.find_first_not_of(L" \t\r\n") != std::wstring_view::npos;
}

int runCommandLine(EntryServices& services, void* instanceHandle, std::wstring_view commandLine) {
    AppContext* context = startProcess(services, instanceHandle);
    if (!context) return exitcode::kFailure;
    loadStartLanguage(context->resources(), context->defaultLanguage());
    const ParsedCommand command = parseCommandLine(splitCommandLine(commandLine));
    CommandOutput out(*context, services.toolkit.messageBoxes(), command.options.quiet);
    const int code = runCommand(command, commandLine, out);
    endProcess(services);
    return code;
}

}  // namespace pos::cli
