// The install log as a file that can be sent to support: every line with
// the date, time and whether it is a failure (red), appended as UTF-8 with a
// byte-order mark at the start of a new file and CRLF line ends. The
// wizard and the command line write the same file.
//
// The default file lies in a folder of the machine's application-data
// folder that only administrators may write (made like the package folder:
// created protected, reset when others could write it, no link followed).
// A file the user names must be a full path on a drive or share, none of
// whose existing levels is a link; missing folders are created. The file
// itself is never written through a link (FileSystem::appendFile).
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/session.h"

namespace pos {

inline constexpr std::wstring_view kLogFolder = L"Corvalen\\PosPrinterSetup";
inline constexpr std::wstring_view kLogFileName = L"install.log";

class LogFile {
public:
    LogFile(FileSystem& files, Clock& clock, std::wstring path)
        : files_(files), clock_(clock), path_(std::move(path)) {}

    [[nodiscard]] const std::wstring& path() const noexcept { return path_; }
    // Appends the text (each of its lines with the prefix); safe from any
    // thread. The first failure is kept; later lines are still attempted.
    void write(std::wstring_view text, bool red);
    [[nodiscard]] Win32Error firstError() const;

private:
    FileSystem& files_;
    Clock& clock_;
    std::wstring path_;
    mutable std::mutex mutex_;
    Win32Error firstError_ = err::kSuccess;
};

// The lines a log text makes in the file: split at its line breaks, without
// trailing ones, a system error's "(code)" kept on its message's line.
[[nodiscard]] std::vector<std::wstring> logFileLines(std::wstring_view text);

// "2026-12-13 07:10:42.123 ERROR " for a red line, "... INFO  " otherwise.
[[nodiscard]] std::wstring logFilePrefix(const LocalTime& time, bool red);

struct PreparedLogFile {
    Win32Error error = err::kSuccess;
    std::wstring path;
    std::vector<std::wstring> resetFolders;  // folders that had to be made safe, for the log
};

// "C:\folder\file" or "\\server\share\...\file": no relative path, no
// empty, "." or ".." level, no device or "\\?\" form, no wildcard.
[[nodiscard]] bool isPlainFullPath(std::wstring_view path);

// Makes the default log folder ready and names its file.
[[nodiscard]] PreparedLogFile prepareDefaultLogFile(Session& session, FileSystem& files);
// Checks a file the user named (87 for a path that is not a full one or
// names a device, err::kStoppedOnLink for a link on the way) and creates
// its missing folders.
[[nodiscard]] PreparedLogFile prepareGivenLogFile(FileSystem& files, std::wstring_view path);

}  // namespace pos
