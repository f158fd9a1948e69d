// The cut table: a flow runs once clean, then once per platform call N with
// the power cut at N, and each time again, without faults, on the machine
// the cut left. The second run must end where the clean run ends: the same
// machine state (simrun's state text: the queues, drivers, packages, ports,
// files under the program's folders, the lock), every service that ran
// before running, its exit code 0 or 3010, and a log that tells the truth
// (nothing red that a clean run does not say, no success for a queue that
// is not there). The clean run itself must end clean: for an install, one
// queue of the model on its port, no package folder and no package of the
// model's INF without its driver.
//
// Rows that fail only for a behaviour still to be mended are listed as known
// failures with that behaviour named; one that passes again fails the table
// until it is taken off the list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "install_expectations.h"

namespace pos::sweep {

// What is wrong with one row's end.
struct CutFinding {
    enum Kind {
        ExitCode,         // not 0 or 3010
        LogUntrue,        // red that the clean run does not log, or success for what is not there
        StateDiffers,     // the state text differs from the clean run's (services aside)
        ServiceStopped,   // a service that ran before the runs is not running
        NotClean,         // the clean run's end breaks what an end owes (see above)
    } kind;
    std::string detail;
};

// One row: the cut call's number and name, and how the machine was left.
struct CutRow {
    std::size_t call = 0;  // 0: the clean run
    std::wstring cutCall;
    std::wstring spoolerAtCut = L"running";  // the spooler's state as the cut left it
};

struct CutFlow {
    std::string name;
    std::string scenario;         // a file of scenarios/
    bool installerFiles = false;  // the package carries the plug-and-play path's files
    bool installs = true;         // the flow leaves one queue of the model (else none)
    std::wstring port = L"USB001";
    // Runs the flow on a machine ready for it (the platform calls of the run
    // start here); gives its exit code (a job's as the command line gives it).
    std::function<int(InstallWorld&)> run;
};

// A finding that waits for a mend: the flows it is about, the kinds of
// finding, the behaviour awaited, and which rows it covers.
struct KnownCutFailure {
    std::vector<std::string> flows;
    std::vector<CutFinding::Kind> kinds;
    const char* behaviour;
    std::function<bool(const CutRow&, const CutFinding&)> covers;
};

struct CutTableSummary {
    std::size_t calls = 0;
    std::size_t rows = 0;
    std::size_t knownFailures = 0;
};

CutTableSummary runCutTable(const CutFlow& flow, const std::vector<KnownCutFailure>& known);

// The command line run on a world, as the product runs it.
int runCommandLine(InstallWorld& w, const std::wstring& line);

}  // namespace pos::sweep
