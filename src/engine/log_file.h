// The install log as a file that can be sent to support: every line with
// the date, time and whether it is a failure (red), appended as UTF-8 with a
// byte-order mark at the start of a new file and CRLF line ends. The
// wizard and the command line write the same file.
//
// The default file lies in the installer's own folder below the machine's
// application-data folder, made like the package folder: created so only
// administrators may use it (no entry for Users), moved aside when found
// changeable by others. When the maker's folder above it is one that others
// could change (or a link, or a file), it is not used: the own folder goes
// directly below the application-data folder, and the log says why.
// A file the user names must be a full path on a drive or share; missing
// folders are created. The file is opened once, before the first line,
// through its folder's handle reached level by level from the drive's root
// (OpenFolder::openAppendFile), and every line goes through that handle: a
// link planted on the way, before the open or while folders were made, is
// refused. When another process holds the file without sharing it, the run
// writes a new file beside it under a name of its own instead.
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
    // Opens the file (its folder by openFolderPath, the file through the
    // folder's handle); a failure is kept as the first error and every line
    // after it is dropped. A file another process holds (32) is left alone:
    // a new one beside it ("install-20261213-071042.log") takes the lines.
    LogFile(FileSystem& files, Clock& clock, std::wstring path);

    // The file the lines go to.
    [[nodiscard]] const std::wstring& path() const noexcept { return path_; }
    // The file asked for, when another process held it and path() is the
    // new one beside it; empty otherwise.
    [[nodiscard]] const std::wstring& heldByAnotherProcess() const noexcept { return held_; }
    // Everything in the file, read through the handle the lines go through.
    Result<std::vector<std::uint8_t>> readBack();
    // Appends the text (each of its lines with the prefix); safe from any
    // thread. The first failure is kept; later lines are still attempted.
    void write(std::wstring_view text, bool red);
    [[nodiscard]] Win32Error firstError() const;

private:
    Clock& clock_;
    std::wstring path_;
    std::wstring held_;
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
    // The maker's folder that was passed over (others could change it, or
    // it is a link or a file), for the log's first line; empty when used.
    std::wstring makerFolderSkipped;
};

// The installer's own folder when the maker's folder is passed over.
inline constexpr std::wstring_view kLogFolderAlone = L"PosPrinterSetup";

// "install-20261213-071042.log" (then "-2", "-3"...): the name of the file
// written instead of one another process holds.
[[nodiscard]] std::wstring sideLogName(std::wstring_view name, const LocalTime& time, int attempt);

// What is wrong with a log file's path, if anything. A good one is
// "C:\folder\file" or "\\server\share\...\file" (shares stay allowed for
// deployment tools): no relative path, no empty, "." or ".." level, no
// "\\?\" or "\\.\" form, no wildcard; no level named after a device (CON,
// PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension), none ending
// in a dot or a blank, no ":" after the drive (an alternate data stream).
enum class LogPathProblem { None, NotFullPath, DeviceName, TrailingDotOrBlank, Stream };
[[nodiscard]] LogPathProblem logPathProblem(std::wstring_view path);
[[nodiscard]] bool isPlainFullPath(std::wstring_view path);

// Makes the default log folder ready and names its file; the folder of a
// support report saved without a name follows it.
[[nodiscard]] PreparedLogFile prepareDefaultLogFile(Session& session, FileSystem& files, Clock& clock);
// Checks a file the user named (87 for a path that is not a full one or
// names a device, err::kStoppedOnLink for a link on the way) and creates
// its missing folders.
[[nodiscard]] PreparedLogFile prepareGivenLogFile(FileSystem& files, std::wstring_view path);

}  // namespace pos
