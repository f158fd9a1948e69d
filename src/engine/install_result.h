// The outcome of one install job: three one-byte flags that the worker
// creates zeroed and hands to each step and to the completion callback.
#pragma once

namespace pos {

struct InstallResult {
    bool printerCreated = false;    // a usable printer exists at the end of the job
    bool reserved = false;          // always false
    bool driverRegistered = false;  // the staged driver was registered; no plug-and-play path
};

}  // namespace pos
