// The install log as a file that can be sent to support: every line with
// the date, time and whether it is a failure (red), appended as UTF-8 with a
// byte-order mark at the start of a new file and CRLF line ends. The
// wizard and the command line write the same file.
//
// The default file lies in the installer's own folder below the machine's
// application-data folder, made like the package folder: created so only
// administrators may write it, moved aside when found changeable by others.
// A file the user names must be a full path on a drive or share; missing
// folders are created. The file is opened once, before the first line, and
// every line goes through that handle (FileSystem::openLogFile): a link
// planted on the way, before the open or while folders were made, is caught
// by the handle's checks.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/trace.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/session.h"

namespace pos {

inline constexpr std::wstring_view kLogFolder = L"Corvalen\\PosPrinterSetup";
inline constexpr std::wstring_view kLogFileName = L"install.log";

class LogFile {
public:
    // Opens the file (FileSystem::openAppendFile); a failure is kept as the
    // first error and every line after it is dropped.
    LogFile(FileSystem& files, Clock& clock, std::wstring path);

    [[nodiscard]] const std::wstring& path() const noexcept { return path_; }
    // Appends the text (each of its lines with the prefix); safe from any
    // thread. The first failure is kept; later lines are still attempted.
    void write(std::wstring_view text, bool red);
    [[nodiscard]] Win32Error firstError() const;

private:
    Clock& clock_;
    std::wstring path_;
    std::unique_ptr<AppendFile> file_;
    mutable std::mutex mutex_;
    Win32Error firstError_ = err::kSuccess;
};

// While the result lives, diagnostics traced by any thread (trace()) go to
// the file as well, each as a plain line after "trace: ".
[[nodiscard]] std::unique_ptr<TraceCopy> traceIntoLogFile(std::shared_ptr<LogFile> file);

// The lines a log text makes in the file: split at its line breaks, without
// trailing ones, a system error's "(code)" kept on its message's line.
[[nodiscard]] std::vector<std::wstring> logFileLines(std::wstring_view text);

// "2026-12-13 07:10:42.123 ERROR " for a red line, "... INFO  " otherwise.
[[nodiscard]] std::wstring logFilePrefix(const LocalTime& time, bool red);

struct PreparedLogFile {
    Win32Error error = err::kSuccess;
    std::wstring path;
    std::vector<std::wstring> movedAside;  // where found folders were moved aside to, for the log
};

// What is wrong with a log file's path, if anything. A good one is
// "C:\folder\file" or "\\server\share\...\file" (shares stay allowed for
// deployment tools): no relative path, no empty, "." or ".." level, no
// "\\?\" or "\\.\" form, no wildcard; no level named after a device (CON,
// PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension), none ending
// in a dot or a blank, no ":" after the drive (an alternate data stream).
enum class LogPathProblem { None, NotFullPath, DeviceName, TrailingDotOrBlank, Stream };
[[nodiscard]] LogPathProblem logPathProblem(std::wstring_view path);
[[nodiscard]] bool isPlainFullPath(std::wstring_view path);

// Makes the default log folder ready and names its file.
[[nodiscard]] PreparedLogFile prepareDefaultLogFile(Session& session, FileSystem& files, Clock& clock);
// Checks a file the user named (87 for a path that is not a full one or
// names a device, err::kStoppedOnLink for a link on the way) and creates
// its missing folders.
[[nodiscard]] PreparedLogFile prepareGivenLogFile(FileSystem& files, std::wstring_view path);

}  // namespace pos
