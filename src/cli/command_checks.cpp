#include "cli/command_checks.h"

#include "app/install_lock.h"
#include "app/use_cases/ports.h"
#include "app/use_cases/run_log.h"
#include "base/text.h"
#include "cli/exit_codes.h"

namespace pos::cli {
namespace {

constexpr std::size_t kMaxPrinterName = 220;  // the spooler's limit for a local printer's name
constexpr std::size_t kMaxAddress = 15;       // the TCP/IP monitor's address field

// Tells the refusal of an argument: 87.
template <class T = Done>
Result<T> bad(CommandOutput& out, std::wstring_view id, std::wstring argument) {
    out.tell(out.context().text(id, argument));
    return Result<T>::refusal(exitcode::kBadArguments, id, std::move(argument));
}

CheckResult passed() { return CheckResult::success(Done{}); }

// Tells a failure that is not the arguments': 1603, or the code given.
CheckResult failed(Win32Error code = exitcode::kFailure) { return CheckResult::failure(code); }

bool addressLooksValid(std::wstring_view address) {
    if (address.empty() || address.size() > kMaxAddress) return false;
    for (const wchar_t c : address) {
        const bool ok = (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
                        c == L'.' || c == L'-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

int portListFailed(CommandOutput& out, Win32Error error) {
    AppContext& c = out.context();
    out.fail(c.text(L"cli.error.portlist", c.errorText(error)));
    return exitcode::kFailure;
}

CheckResult checkModel(const CommandOptions& o, CommandOutput& out, bool needsDriver) {
    const std::wstring id = decimal(*o.model);
    if (!out.context().catalog.models.count(*o.model)) return bad(out, L"cli.error.model", id);
    if (needsDriver && !out.context().modelDriverSets.count(*o.model)) return bad(out, L"cli.error.nodriver", id);
    return passed();
}

Result<PortChoice> checkPort(const CommandOptions& o, CommandOutput& out, bool mustBeAttached) {
    using R = Result<PortChoice>;
    AppContext& c = out.context();
    // Ports that could not be read say nothing about the one asked for.
    if (const Win32Error e = readPorts(c)) return R::failure(static_cast<Win32Error>(portListFailed(out, e)));
    // A queue may be made on a USB port whose printer is not plugged in yet;
    // a test print needs the printer there.
    const std::wstring existing = matchingPortName(c, o.port, mustBeAttached);
    if (!existing.empty()) {
        // An address for a port that exists would be silently ignored.
        if (!o.address.empty()) return bad<PortChoice>(out, L"cli.error.address", o.port);
        return R::success(PortChoice{PortUse::Existing, existing});
    }
    const bool networkName = o.port.size() > 3 && equalsNoCase(std::wstring_view(o.port).substr(0, 3), L"IP_");
    if (o.address.empty() && networkName) return bad<PortChoice>(out, L"cli.error.address", o.port);
    if (o.address.empty() || !networkName) {
        out.tell(c.text(L"cli.error.port", o.port) + L" " + c.text(L"cli.error.portsknown", portNamesLike(c, o.port, 6)));
        return R::refusal(exitcode::kBadArguments, L"cli.error.port", o.port);
    }
    if (!addressLooksValid(o.address)) return bad<PortChoice>(out, L"cli.error.address", o.address);
    return R::success(PortChoice{PortUse::CreateNew, o.port});
}

CheckResult checkNameAndLog(const CommandOptions& o, CommandOutput& out) {
    if (!o.printerName.empty()) {
        const std::wstring& n = o.printerName;
        bool ok = n.size() <= kMaxPrinterName && n.find_first_of(L"\\,\"") == std::wstring::npos &&
                  n.find_first_not_of(L' ') != std::wstring::npos;
        for (const wchar_t ch : n) ok = ok && ch >= 32;
        if (!ok) return bad(out, L"cli.error.name", n);
    }
    if (!o.logPath.empty()) {
        switch (logPathProblem(o.logPath)) {
            case LogPathProblem::None: break;
            case LogPathProblem::DeviceName: return bad(out, L"cli.error.logdevice", o.logPath);
            case LogPathProblem::TrailingDotOrBlank: return bad(out, L"cli.error.logdot", o.logPath);
            case LogPathProblem::Stream: return bad(out, L"cli.error.logstream", o.logPath);
            case LogPathProblem::NotFullPath: return bad(out, L"cli.error.log", o.logPath);
        }
    }
    return passed();
}

CheckResult prepareChange(const CommandOptions& o, std::wstring_view commandLine, CommandOutput& out,
                          std::unique_ptr<NamedLock>& lock) {
    AppContext& c = out.context();
    Session& session = out.session();
    if (!session.elevated()) {
        out.tell(c.text(L"tip.needadmin"));
        return failed(exitcode::kNotElevated);
    }
    // 1618 tells a deployment tool to try again later: only for a lock that
    // another run holds, never for one that could not be made.
    if (const Win32Error e = acquireInstallLock(session, lock); e == err::kLockHeld) {
        out.tell(c.text(L"tip.anotherinstall"));
        return failed(exitcode::kAnotherInstall);
    } else if (e != err::kSuccess) {
        out.tell(c.text(L"tip.lockfail", c.errorText(e)));
        return failed();
    }
    // From here the command changes the machine: Ctrl+C or Ctrl+Break in its
    // console must not end it halfway.
    session.holdConsoleBreaks();
    const auto log = startRunLog(c, o.logPath, L"PosPrinterSetup " + std::wstring(commandLine));
    if (!log.ok()) {
        out.tell(c.text(L"cli.error.log", log.argument) + L" " + c.errorText(log.error));
        return failed();
    }
    // The command's diagnostics go to its log file too, until it ends.
    out.keepTraceCopy(traceIntoLogFile(c.logFile));
    if (!log.value.heldBy.empty()) (void)out.line(c.text(L"tip.logheld", log.value.heldBy));
    (void)out.line(c.text(L"tip.logfileis", log.value.path));
    return passed();
}

CheckResult createPort(const CommandOptions& o, CommandOutput& out) {
    if (createNetworkPort(out.context(), o.port, o.address, *o.tcpPort)) return passed();
    out.fail(out.context().text(L"cli.error.portcreate", o.port));
    return failed();
}

}  // namespace pos::cli
