// The support report: one zip that holds what support asks for when an
// install goes wrong. The install log file as it is on disk, the machine's
// facts, the spooler's ports, the installed printers and the drivers of
// every environment, the attached USB printers, what the last test print
// came to and the program's version. Nothing secret is in any of them.
//
// The target's folder is opened level by level through handles before the
// machine is read; the zip is written to a new file under a unique name in
// it and renamed over the target through its handle in one step, so a
// target never holds half a report and a folder swapped for a link
// meanwhile leads nowhere. The log is read through the log's own handle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_error.h"

namespace pos {

class AppContext;

// The members, in this order.
inline constexpr const char* kReportMembers[] = {
    "version.txt", "system.txt", "install.log", "ports.txt", "printers.txt", "drivers.txt", "usb.txt", "testprint.txt",
};

// The report's bytes; empty when the zip could not be built (no memory).
[[nodiscard]] std::vector<std::uint8_t> BuildSupportReport(AppContext& context);

// Writes the report to a full path (its missing folders created, none of
// them a link: err::kStoppedOnLink). 87 for a path that is not a full one,
// the file system's error otherwise.
[[nodiscard]] Win32Error SaveSupportReport(AppContext& context, std::wstring_view path);

// Where the wizard saves a report: the log file's folder, named by the time
// ("support-report-20261213-143700.zip"); empty when that folder cannot be
// made ready, with the reason in `error`.
[[nodiscard]] std::wstring DefaultSupportReportPath(AppContext& context, Win32Error& error);

}  // namespace pos
