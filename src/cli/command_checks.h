// The checks and preparations that the install, the removal and the test
// print share: arguments first (nothing changes on a bad one), then rights,
// the install lock and the log file.
#pragma once

#include <memory>
#include <string>

#include "base/result.h"
#include "cli/command_line.h"
#include "cli/command_output.h"

namespace pos::cli {

// A check that passed, or the exit code of its refusal (a system code: 87,
// 5, 740, 1603, 1618), the reason already told.
using CheckResult = Outcome;

// How the command goes on with the port it was given: the spooler's own
// spelling of an existing one, or the new TCP/IP port's name as given.
enum class PortUse { Existing, CreateNew };
struct PortChoice {
    PortUse use = PortUse::Existing;
    std::wstring name;
};

// The exit code of a refusal: the system code it carries.
template <class T>
[[nodiscard]] int refusalCode(const Result<T>& refused) noexcept {
    return static_cast<int>(refused.error);
}

// Tells that the ports could not be read, with the system's reason: 1603.
[[nodiscard]] int portListFailed(CommandOutput& out, Win32Error error);

// The model is in the catalog and, when `needsDriver`, has a driver set.
[[nodiscard]] CheckResult checkModel(const CommandOptions& o, CommandOutput& out, bool needsDriver);
// The port exists (the context's ports are listed afresh; a USB port only
// with its printer attached when `mustBeAttached`; names matched as Windows
// matches them), or is a new "IP_" port given with /address and /tcpport.
// A name that matches nothing is told with the machine's ports most like
// it. Ports that cannot be read fail the check with 1603.
[[nodiscard]] Result<PortChoice> checkPort(const CommandOptions& o, CommandOutput& out, bool mustBeAttached);
// The printer name (when given) and the log file's path (when given) are
// usable.
[[nodiscard]] CheckResult checkNameAndLog(const CommandOptions& o, CommandOutput& out);

// Administrator rights, the install lock (kept in `lock` until the command
// ends), console keys held (Ctrl+C no longer ends the process) and the log
// file (made the context's log file). The log's first line names the
// command.
[[nodiscard]] CheckResult prepareChange(const CommandOptions& o, std::wstring_view commandLine, CommandOutput& out,
                                        std::unique_ptr<NamedLock>& lock);

// Creates the new TCP/IP port; the failure is logged.
[[nodiscard]] CheckResult createPort(const CommandOptions& o, CommandOutput& out);

}  // namespace pos::cli
