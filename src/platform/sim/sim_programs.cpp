// The outside programs of the simulated machine: the print UI entry points
// of rundll32, certutil's -addstore and the device console tool. Each does
// what the scenario's rule for its kind allows and returns the rule's exit
// code.
#include "base/text.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_inf.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_shell.h"

namespace pos::sim {
namespace {

// Exit code of an -addstore run whose certificate file cannot be read. It is reported whatever the
// scenario's rule for the kind says.
constexpr std::uint32_t kCertUtilFileNotFound = 0x80070002;

// Takes the text after the last slash or backslash and lowers it, so
// "C:\Windows\System32\RunDLL32.EXE" gives "rundll32.exe". A path with no separator is taken
// whole.
std::wstring baseName(std::wstring_view path) {
    const auto slash = path.find_last_of(L"\\/");
    return toLowerAscii(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

// Compared against the lowered name from baseName, so the names here must stay in lower case.
bool isSystemProgram(const std::wstring& name) {
    return name == L"rundll32.exe" || name == L"certutil.exe" || name == L"cmd.exe";
}

// The system's programs are in its system directory, and on a 64-bit
// system also in Sysnative, the name under which this 32-bit program sees
// the 64-bit system directory ("File System Redirector"); any other
// program is the file at its path.
bool programExists(SimMachine& m, const std::wstring& file, const std::wstring& name) {
    // A bare name such as "certutil.exe" resolves only for the three system programs. A system
    // program given with some other folder falls through to the file check below, like any other
    // path.
    const auto slash = file.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return isSystemProgram(name);
    const std::wstring folder = file.substr(0, slash);
    if (isSystemProgram(name) && (equalsNoCase(folder, m.files.windowsFolder + L"\\system32") ||
                                  (m.os.is64Bit() && equalsNoCase(folder, m.files.windowsFolder + L"\\Sysnative"))))
        return true;
    return simFileContent(m, file).has_value();
}

// Without a scenario rule for the kind, the run exits 0 and has its effect. When several rules
// name the same kind, the last one in the list wins.
SimProgramRule ruleFor(const SimMachine& m, SimProgramKind kind) {
    SimProgramRule rule{kind, 0, true};
    for (const auto& r : m.shell.rules)
        if (r.kind == kind) rule = r;
    return rule;
}

bool printerExists(const SimMachine& m, std::wstring_view name) {
    for (const auto& p : m.spooler.printers)
        if (p.printerName == name) return true;
    return false;
}

// args[0] and args[1] are the DLL and entry-point words that runSimProgram already matched, so
// options are read from index 2 on.
void runPrintUi(SimMachine& m, const std::vector<std::wstring>& args, SimProgramRun& run) {
    std::wstring model, inf, printer;
    run.kind = SimProgramKind::Other;
    // The last of /ia, /p, /e and /k decides the kind. If none appears, the kind stays Other,
    // which picks up the rule for Other and ends as an unknown command.
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::wstring& a = args[i];
        const std::wstring lower = toLowerAscii(a);
        if (lower == L"/ia") run.kind = SimProgramKind::PrintUiInstall;
        else if (lower == L"/p") run.kind = SimProgramKind::PrintUiProperties;
        else if (lower == L"/e") run.kind = SimProgramKind::PrintUiPreferences;
        else if (lower == L"/k") run.kind = SimProgramKind::PrintUiTestPage;
        else if (lower == L"/m" && i + 1 < args.size()) model = args[++i];
        else if (lower == L"/f" && i + 1 < args.size()) inf = args[++i];
        else if (lower.rfind(L"/n", 0) == 0) printer = a.substr(2);
    }
    // The exit code comes from the rule even when the command does nothing or names no existing
    // printer.
    const SimProgramRule rule = ruleFor(m, run.kind);
    run.exitCode = rule.exitCode;
    switch (run.kind) {
        case SimProgramKind::PrintUiInstall: {
            if (!rule.effect) {
                run.outcome = L"did nothing";
                break;
            }
            std::wstring installed, missing;
            // The outcome tells three cases apart. Success names the installed driver, an empty
            // missing name means the model was not in the INF, and otherwise the missing file is
            // named.
            const Win32Error e = installDriverFromInf(m, inf, model, L"", installed, missing);
            run.outcome = e == err::kSuccess ? L"installed driver " + installed
                          : missing.empty() ? L"no driver \"" + model + L"\" in the INF"
                                            : L"missing " + missing;
            break;
        }
        case SimProgramKind::PrintUiProperties:
        case SimProgramKind::PrintUiPreferences:
            // Dialog commands only report. They change nothing on the machine and ignore the
            // rule's effect flag.
            run.outcome = printerExists(m, printer) ? L"dialog for " + printer : L"no printer " + printer;
            break;
        case SimProgramKind::PrintUiTestPage:
            // A test page is recorded only when the printer exists and the rule lets the command
            // act.
            if (printerExists(m, printer) && rule.effect) {
                m.shell.testPages.push_back(printer);
                run.outcome = L"test page on " + printer;
            } else {
                run.outcome = L"no test page";
            }
            break;
        default:
            run.outcome = L"unknown print UI command";
            break;
    }
}

void runCertUtil(SimMachine& m, const std::vector<std::wstring>& args, SimProgramRun& run) {
    // The arguments are read as -addstore, then the store name, then the certificate file.
    if (args.size() < 3 || !equalsNoCase(args[0], L"-addstore")) {
        run.outcome = L"unknown certutil command";
        run.exitCode = 1;
        return;
    }
    run.kind = SimProgramKind::CertUtilAddStore;
    const SimProgramRule rule = ruleFor(m, run.kind);
    // The file is checked before the rule, so a missing file fails even where the rule would make
    // the command do nothing.
    if (!simFileContent(m, args[2])) {
        run.exitCode = kCertUtilFileNotFound;
        run.outcome = L"missing " + args[2];
        return;
    }
    run.exitCode = rule.exitCode;
    if (!rule.effect) {
        run.outcome = L"did nothing";
        return;
    }
    // Recorded as "store: path", for example "Root: C:\certs\a.cer", while the outcome shows only
    // the file's base name.
    m.shell.certificates.push_back(args[1] + L": " + args[2]);
    run.outcome = L"added " + baseName(args[2]) + L" to " + args[1];
}

void runDevcon(SimMachine& m, const std::vector<std::wstring>& args, SimProgramRun& run) {
    std::size_t i = 0;
    // A leading /r is skipped, so "/r install x.inf id" and "install x.inf id" are read alike.
    if (i < args.size() && equalsNoCase(args[i], L"/r")) ++i;
    // install needs both an INF and an id after it. With fewer words, the command falls through to
    // the remove check and then to the unknown-command case.
    if (i + 2 < args.size() && equalsNoCase(args[i], L"install")) {
        run.kind = SimProgramKind::DevconInstall;
        const SimProgramRule rule = ruleFor(m, run.kind);
        run.exitCode = rule.exitCode;
        if (!rule.effect) {
            run.outcome = L"did nothing";
            return;
        }
        std::wstring installed, missing;
        // The id from the command line goes in the argument where the print UI path passes an
        // empty string, and the model argument stays empty.
        const Win32Error e = installDriverFromInf(m, args[i + 1], L"", args[i + 2], installed, missing);
        run.outcome = e == err::kSuccess ? L"installed driver " + installed
                      : missing.empty() ? L"no model for " + args[i + 2]
                                        : L"missing " + missing;
        // A failed install exits 1 unless the rule already set a nonzero code, which is kept.
        if (e != err::kSuccess && run.exitCode == 0) run.exitCode = 1;
        return;
    }
    if (i + 1 < args.size() && equalsNoCase(args[i], L"remove")) {
        run.kind = SimProgramKind::DevconRemove;
        // remove only reports success with the rule's exit code. No device or driver state
        // changes.
        run.exitCode = ruleFor(m, run.kind).exitCode;
        run.outcome = L"removed devices " + args[i + 1];
        return;
    }
    run.outcome = L"unknown device console command";
    run.exitCode = 1;
}

}  // namespace

// Splits at spaces and tabs outside double quotes. Quotes only toggle quoting and are dropped, and
// a pair of quotes yields an empty argument: a "b c" "" gives a, b c and an empty string.
std::vector<std::wstring> splitCommandLine(std::wstring_view parameters) {
    std::vector<std::wstring> out;
    std::wstring current;
    bool inQuotes = false, inArg = false;
    for (const wchar_t c : parameters) {
        if (c == L'"') {
            inQuotes = !inQuotes;
            // Marks an argument as started, so that "" alone still produces one.
            inArg = true;
        } else if ((c == L' ' || c == L'\t') && !inQuotes) {
            if (inArg) out.push_back(std::move(current));
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg) out.push_back(std::move(current));
    return out;
}

// The kind names used in scenario rules and run records. Any kind not listed is "other".
const wchar_t* programKindName(SimProgramKind kind) {
    switch (kind) {
        case SimProgramKind::PrintUiInstall: return L"printui-install";
        case SimProgramKind::PrintUiProperties: return L"printui-properties";
        case SimProgramKind::PrintUiPreferences: return L"printui-preferences";
        case SimProgramKind::PrintUiTestPage: return L"printui-testpage";
        case SimProgramKind::CertUtilAddStore: return L"certutil-addstore";
        case SimProgramKind::DevconInstall: return L"devcon-install";
        case SimProgramKind::DevconRemove: return L"devcon-remove";
        default: return L"other";
    }
}

Win32Error runSimProgram(SimMachine& m, const ShellExecuteRequest& request, SimProgramRun& run) {
    // The whole run holds the machine's mutex, including the print UI, certutil and device console
    // handlers, so none of them may lock it again.
    std::lock_guard lock(m.mutex);
    const std::wstring name = baseName(request.file);
    // When the program is not found, run is left untouched.
    if (!programExists(m, request.file, name)) return err::kFileNotFound;
    run.verb = request.verb;
    run.file = request.file;
    run.directory = request.directory;
    run.parameters = request.parameters;
    run.show = request.show;
    run.mask = request.mask;
    run.ownerWindow = request.ownerWindow;
    const auto args = splitCommandLine(request.parameters);
    // rundll32 counts as the print UI only when its first two words are "printui.dll," and
    // "PrintUIEntry". Other rundll32 calls just run.
    if (name == L"rundll32.exe" && args.size() >= 2 && equalsNoCase(args[0], L"printui.dll,") &&
        equalsNoCase(args[1], L"PrintUIEntry"))
        runPrintUi(m, args, run);
    else if (name == L"certutil.exe")
        runCertUtil(m, args, run);
    else if (name.rfind(L"devcon", 0) == 0)
        runDevcon(m, args, run);
    else
        run.outcome = L"ran";
    return err::kSuccess;
}

}  // namespace pos::sim
