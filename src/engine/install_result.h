// The outcome of one install job: one-byte flags that the worker creates
// zeroed and hands to each step and to the completion callback.
#pragma once

namespace pos {

struct InstallResult {
    bool printerCreated = false;    // a usable printer exists at the end of the job
    bool reserved = false;          // always false
    bool driverRegistered = false;  // the staged driver was registered; no plug-and-play path
    bool restartNeeded = false;     // the removal left a driver or package in use until a restart
    bool stagingFailed = false;     // a driver file could not be staged; nothing was registered
    bool removalFailed = false;     // an old printer, driver or package stayed, or the spooler or a service
                                    // stopped with it (by this run or a cut one) did not run again
    bool settingFailed = false;     // the printer exists, but a change asked of it failed (default, port)
};

}  // namespace pos
