// What the install job, the removal and the plug-and-play path owe the user
// when one platform call fails: a red line with the system's reason, the
// step's own message, or (where the design carries on) nothing, each with
// the design's reason.
#pragma once

#include <string>
#include <vector>

#include "engine/install_result.h"
#include "fault_sweep.h"
#include "sweep_world.h"

namespace pos::sweep {

constexpr wchar_t kPackageFolder[] = L"C:\\Program Files (x86)\\Corvalen\\TSPLDriver";

struct InstallWorld : AppWorld {
    using AppWorld::AppWorld;
    bool refusedDriver = false;  // the scenario's spooler refuses the staged driver
    InstallResult result;
    bool finished = false;
};

// What the log owes the user for one failed call.
struct Expectation {
    enum Kind {
        Reason,  // a red line with the system's reason for the injected error
        Line,    // one of `lines` (the step's own message, which names no reason)
        Silent,  // nothing: the design carries on (`why`), the claims checks still hold
    } kind = Reason;
    std::vector<const wchar_t*> lines;
    const char* why = "";
};

[[nodiscard]] Expectation installExpectation(InstallWorld& w, const Injection& i);

// Checks the log against the expectation; on the recording run, that a good
// run logs nothing red (but for what the scenario itself refuses).
void checkReported(InstallWorld& w, const Injection* injection);

// Is path below folder (case-blind)?
[[nodiscard]] bool under(const std::wstring& path, const std::wstring& folder);

}  // namespace pos::sweep
