// Running one parsed command on the application context: the lists, the
// test print, and the install and removal through the wizard's own job.
// Every argument is checked before anything on the machine changes; the
// result is one of the exit codes (exit_codes.h).
#pragma once

#include <functional>
#include <string_view>

#include "app/app_context.h"
#include "cli/command_line.h"
#include "cli/command_output.h"

namespace pos::cli {

// The context has its languages registered and the start language loaded.
[[nodiscard]] int runCommand(const ParsedCommand& command, std::wstring_view commandLine, CommandOutput& out);

// The parts of runCommand, each for its action (command_*.cpp).
[[nodiscard]] int runUsage(CommandOutput& out);
[[nodiscard]] int runList(const CommandOptions& options, std::wstring_view commandLine, CommandOutput& out);
[[nodiscard]] int runInstall(const CommandOptions& options, std::wstring_view commandLine, CommandOutput& out);
[[nodiscard]] int runRemove(const CommandOptions& options, std::wstring_view commandLine, CommandOutput& out);
[[nodiscard]] int runTestPrint(const CommandOptions& options, CommandOutput& out);
// /report FILE: the support report.
[[nodiscard]] int runReport(const CommandOptions& options, CommandOutput& out);
// /list-network: printers found on the network.
[[nodiscard]] int runListNetwork(const CommandOptions& options, CommandOutput& out);
// The usage lines of /list-network, with its limits.
[[nodiscard]] std::wstring listNetworkUsage(const AppContext& context);

// Runs the job of an install or removal: on a worker while this thread shows
// it in the progress window, or on this thread when there is no window.
// The job is given the window its log lines go to (the context's main
// window when none is shown); it works on inputs taken before and hands its
// result back through what it captured, which this thread reads once the
// job has ended. Returns when the job has ended.
using ProgressJob = std::function<void(tk::WindowHandle logWindow)>;
void runShowingProgress(CommandOutput& out, std::wstring_view runningLine, const ProgressJob& job);

}  // namespace pos::cli
