/*
 * Sends one parsed command to the runner for its action, or prints the usage text. runCommand
 * first reports a failed parse with that parse's text and returns its error as the exit code.
 * Otherwise one switch on the action picks the runner. Action::None, or any value the switch does
 * not name, ends at the action error and kBadArguments. runUsage builds the whole usage text as
 * one string: the option syntax stays literal, and the descriptions come from the context's
 * language texts.
 */
#include "cli/command_run.h"

#include "base/text.h"
#include "cli/exit_codes.h"
#include "app/use_cases/run_log.h"

namespace pos::cli {

int runCommand(const ParsedCommand& command, std::wstring_view commandLine, CommandOutput& out) {
    if (!command.ok()) {
        out.tell(out.context().text(command.textId, command.argument));
        // The parse's own error number reaches the caller unchanged as the exit code.
        return static_cast<int>(command.error);
    }
    const CommandOptions& o = command.value;
    switch (o.action) {
        case Action::Usage: return runUsage(out);
        case Action::ListPorts:
        case Action::ListModels:
        // The three list actions share runList, which gets the options with their action and so
        // can tell them apart.
        case Action::ListUsb: return runList(o, commandLine, out);
        case Action::Install: return runInstall(o, commandLine, out);
        case Action::Remove: return runRemove(o, commandLine, out);
        case Action::TestPrint: return runTestPrint(o, out);
        case Action::Report: return runReport(o, out);
        case Action::ListNetwork: return runListNetwork(o, out);
        // Breaking out here falls through to the action error below, as does an action value the
        // switch does not name.
        case Action::None: break;
    }
    out.tell(out.context().text(L"cli.error.action"));
    return exitcode::kBadArguments;
}

int runUsage(CommandOutput& out) {
    AppContext& c = out.context();
    // Taken first because it fills the placeholder of the /log line's description.
    const std::wstring defaultLog = defaultLogPath(c);
    // Only the descriptions are translated; the /list-network description comes from
    // listNetworkUsage instead of a text id.
    const std::wstring text =
        c.text(L"cli.usage.title") + L"\r\n\r\n" +
        L"/install /model N /port NAME [/name PRINTER] [/default] [/removeold] [/generic]\r\n"
        L"         [/address A /tcpport P] [/log FILE] [/quiet]\r\n    " + c.text(L"cli.usage.install") + L"\r\n" +
        L"/remove /model N [/log FILE] [/quiet]\r\n    " + c.text(L"cli.usage.remove") + L"\r\n" +
        L"/list-ports [/log FILE]\r\n    " + c.text(L"cli.usage.listports") + L"\r\n" +
        L"/list-models [/log FILE]\r\n    " + c.text(L"cli.usage.listmodels") + L"\r\n" +
        L"/list-usb [/log FILE]\r\n    " + c.text(L"cli.usage.listusb") + L"\r\n" +
        L"/testprint /model N /port NAME [/self]\r\n    " + c.text(L"cli.usage.testprint") + L"\r\n" +
        L"/report FILE.zip\r\n    " + c.text(L"cli.usage.report") + L"\r\n" +
        L"/list-network [/subnet A.B.C.D/N] [/timeout MS]\r\n    " + listNetworkUsage(c) + L"\r\n" +
        L"/log FILE\r\n    " + c.text(L"cli.usage.log", defaultLog);
    out.tell(text);
    return exitcode::kSuccess;
}

}  // namespace pos::cli
