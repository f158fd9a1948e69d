// Removing a model's old printers and drivers: the command line's /remove
// builds a request, the install job asks for it with its own plan. The
// lists are read afresh on the calling thread (a spooler found stopped is
// started once), the model's queues and drivers chosen from them, removed,
// and the driver store searched for the model's packages an earlier, cut
// run left without their driver.
#pragma once

#include "base/result.h"
#include "engine/install_inputs.h"
#include "spooler/removal.h"
#include "toolkit/window/window_handle.h"

namespace pos {

class AppContext;

struct RemovalRequest {
    int modelId = 0;
};

// The plan, or why the request cannot run: 87 with "cli.error.model" (not
// in the catalog) or "cli.error.nodriver" (no driver set).
[[nodiscard]] Result<InstallPlan> prepareRemoval(const AppContext& app, const RemovalRequest& request);

// The removal on this thread, its lines to `logWindow` and the log file;
// the plan's lists are filled, then emptied as the removal goes.
[[nodiscard]] RemovalOutcome runRemoval(AppContext& app, InstallPlan& plan, tk::WindowHandle logWindow);

// The second half of runRemoval, on lists already chosen in the plan (read
// with `listError`; 0: read): the progress page's animation around the
// removal and the search for orphan packages.
[[nodiscard]] RemovalOutcome removeChosenOldDrivers(AppContext& app, InstallPlan& plan, tk::WindowHandle logWindow,
                                                    Win32Error listError);

}  // namespace pos
