// The support report of a command line run: the machine's facts and the
// run's log in one zip at the path asked for.
#pragma once

#include <string>

#include "base/result.h"

namespace pos {

class AppContext;

struct ReportRequest {
    std::wstring path;  // a full path of the zip
};

// Saves the report. A run without a log of its own puts the default log in
// it, when that opens; a log that cannot be opened is left out rather than
// read at its path. The failure is 87 for a path that is no full one, or
// the file system's error, with "tip.reportfailed".
[[nodiscard]] Outcome saveReport(AppContext& app, const ReportRequest& request);

}  // namespace pos
