#include "engine/outside_programs.h"

namespace pos {
namespace {

using err::kBadPathName;

// "C:\..." or "\\server\...": a path that no search can change.
bool isFullPath(std::wstring_view path) {
    const bool drive = path.size() > 2 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool unc = path.size() > 2 && path[0] == L'\\' && path[1] == L'\\';
    return drive || unc;
}

}  // namespace

std::wstring fillCommand(std::wstring_view format, std::initializer_list<std::wstring_view> args) {
    std::wstring out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == L'%' && i + 1 < format.size() && format[i + 1] == L's' && next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

int createFolderPath(FileSystem& files, std::wstring_view path) {
    std::wstring folder(path);
    for (auto& c : folder)
        if (c == L'/') c = L'\\';
    // Each level after the root in turn, through the handle of the one above.
    std::unique_ptr<OpenFolder> opened;
    return openFolderPath(files, folder, MissingLevels::Create, opened) == err::kSuccess ? 0 : -1;
}

ProgramRun runAndWait(FileSystem& files, Shell& shell, std::wstring_view program, std::wstring_view parameters,
                      int show, OwnerWindow owner) {
    if (!isFullPath(program)) return {kBadPathName, false};
    const auto system = files.systemDirectory();
    if (!system.ok()) return {system.error, false};
    ShellExecuteRequest request;
    request.mask = shellexec::kNoCloseProcess | shellexec::kFlagNoUi;
    request.ownerWindow = owner.native;
    request.verb = L"open";
    request.file = program;
    request.parameters = parameters;
    request.directory = system.value;
    request.show = show;
    std::unique_ptr<ShellProcess> process;
    if (const Win32Error e = shell.execute(request, process); e != err::kSuccess) return {e, false};
    if (!process) return {};
    const Win32Error waited = process->wait(kOutsideProgramLimitMs);
    return {waited, waited != err::kSuccess};
}

bool loggedProgramFailure(const ProgramRun& run, std::wstring_view program, InstallLog& log) {
    if (run.error == err::kSuccess) return false;
    if (run.mayStillRun && run.error == err::kWaitTimeout) {
        log.append(log.text(L"tip.programtimeout", program), true, false);
        return true;
    }
    log.append(log.text(L"tip.programfailed", program), true, false);
    log.append(log.text(L"tip.failreason", log.errorText(run.error)), true, false);
    return run.mayStillRun;
}

ProgramRun runSystemProgramAndWait(FileSystem& files, Shell& shell, std::wstring_view fileName,
                                   std::wstring_view parameters, int show, OwnerWindow owner) {
    const auto program = systemProgramPath(files, fileName);
    if (!program.ok()) return {program.error, false};
    return runAndWait(files, shell, program.value, parameters, show, owner);
}

ProgramRun addTrustedPublisher(FileSystem& files, Shell& shell, std::wstring_view certificatePath,
                               OwnerWindow owner) {
    return runSystemProgramAndWait(files, shell, commands::kCertUtil,
                                   fillCommand(commands::kAddStore, {certificatePath}), shellexec::kHide, owner);
}

}  // namespace pos
