// The log file of a command line run: the default one in the program's own
// folder, or a file the user named; the path of the default for the usage.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

namespace pos {

class AppContext;
class LogFile;

// Prepares the file's folder (the default's, when `givenPath` is empty)
// and opens the file; with `asRunLog` it becomes the context's log file and
// gets the preparation's notes (a maker's folder passed over, a file held by
// another process, folders moved aside). The failure is the system's error
// of the preparation (87 for a given path that is no full one).
[[nodiscard]] Result<std::shared_ptr<LogFile>> openLogFile(AppContext& app, std::wstring_view givenPath,
                                                           bool asRunLog);
// Where a run's log went.
struct RunLogStart {
    std::wstring path;
    std::wstring heldBy;  // the usual log file's path when another process held it; empty: it was free
};

// Opens the run's log (openLogFile with `asRunLog`) and writes its first
// line. The failure names the path that could not be opened or written
// (the given one, or the file's) in its argument, with the system's error.
[[nodiscard]] Result<RunLogStart> startRunLog(AppContext& app, std::wstring_view givenPath,
                                              std::wstring_view firstLine);
// Writes a line to the run's log, when there is one.
void writeRunLog(AppContext& app, std::wstring_view line, bool isError);
// The first error the run's log met (0: none, or no log).
[[nodiscard]] Win32Error runLogError(const AppContext& app);

// "C:\ProgramData\Corvalen\PosPrinterSetup\install.log" on this machine.
[[nodiscard]] std::wstring defaultLogPath(const AppContext& app);

}  // namespace pos
