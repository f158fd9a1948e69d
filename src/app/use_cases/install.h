// Installing one model's printer. The wizard's install button, the command
// line's /install and the scenario runner each build a request;
// prepareInstall checks it against the program's tables and the machine and
// gives the plan, or the reason it cannot run with the text the user is
// told; runInstall carries a plan out on the calling thread and hands back
// what it did. Nobody writes the context's settings to install.
#pragma once

#include <string>

#include "app/install_job_end.h"
#include "base/result.h"
#include "engine/install_inputs.h"
#include "toolkit/window/window_handle.h"

namespace pos {

class AppContext;

struct InstallRequest {
    int modelId = 0;
    std::wstring portName;
    bool setDefault = false;
    // The model's old printers and drivers are removed first.
    bool removeOldDrivers = false;
    // The new queue's name; empty: the model's own.
    std::wstring printerName;
    // The system's "Generic / Text Only" driver may stand in when this build
    // carries none of the maker's driver files.
    bool genericDriverAccepted = false;
    // A queue of the model's driver already on the port is kept instead of
    // a second one "X (1)" (the command line, run again after a cut).
    bool reuseQueueOnPort = false;
    // Nothing is shown: outside programs run hidden.
    bool quiet = false;
    // The new printer's properties open when it is made.
    bool openProperties = false;
};

// The model's driver set, or why there is none: 87 with "cli.error.model"
// (the model is not in the catalog) or "cli.error.nodriver" (it has no set).
[[nodiscard]] Result<ModelDriverSet> driverSetOfModel(const AppContext& app, int modelId);

// The plan of an install, or why the request cannot run (nothing changed):
//   87, "cli.error.model"          the model is not in the catalog
//   87, "cli.error.nodriver"       the model has no driver set
//   1260, "tip.protectedprintmode" the spooler takes no maker's driver now
//   2, "tip.nomodeldriverfiles"    the driver files are missing here and the
//                                  generic driver was not accepted
[[nodiscard]] Result<InstallPlan> prepareInstall(const AppContext& app, const InstallRequest& request);

// The install job on this thread: the port monitor, the removal when asked
// (its lists read afresh), the summary, staging and registration, the
// plug-and-play way when the driver was refused. Every line goes to
// `logWindow` through the context's view and to its log file.
[[nodiscard]] InstallJobEnd runInstall(AppContext& app, InstallPlan& plan, tk::WindowHandle logWindow);

}  // namespace pos
