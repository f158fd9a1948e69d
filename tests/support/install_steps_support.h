// For tests that drive the install job or one of its steps on a context
// whose settings and lists they set by hand, as the wizard's pages leave
// them: the plan those describe, and each step on it with its lines to the
// context's main window. What a step decides (the printer's name, the
// driver left to remove) is written back to the context, as the wizard
// stores a job's end.
#pragma once

#include "app/app_context.h"
#include "app/owner_window.h"
#include "app/use_cases/install.h"
#include "app/use_cases/removal.h"
#include "engine/install_steps.h"
#include "spooler/removal.h"

namespace pos::test {

inline InstallPlan planFromSettings(const AppContext& c) {
    InstallPlan plan;
    plan.settings = c.settings;
    if (const auto set = c.modelDriverSets.find(c.settings.modelId); set != c.modelDriverSets.end())
        plan.driverSet = set->second;
    plan.printersToDelete = c.printersToDelete;
    plan.driversToDelete = c.driversToDelete;
    plan.installedDrivers = c.installedDrivers;
    plan.mainWindow = ownerWindowOf(c.mainWindow);
    return plan;
}

inline void writeBack(AppContext& c, const InstallPlan& plan) {
    c.settings.printerName = plan.settings.printerName;
    c.driversToDelete = plan.driversToDelete;
}

template <class Step>
void runStep(AppContext& c, Step step) {
    InstallPlan plan = planFromSettings(c);
    AppInstallLog log = c.installLog();
    step(plan, log);
    writeBack(c, plan);
}

inline void registerPortMonitor(AppContext& c) {
    runStep(c, [&](InstallPlan& p, AppInstallLog& log) { RegisterPortMonitor(p, c.installServices(), c.resources(), log); });
}

inline void logInstallInfo(AppContext& c) {
    runStep(c, [&](InstallPlan& p, AppInstallLog& log) { LogInstallInfo(p, c.platform().spooler, log); });
}

inline void stageAndRegisterDriver(AppContext& c, InstallResult& result) {
    runStep(c, [&](InstallPlan& p, AppInstallLog& log) {
        StageAndRegisterDriver(p, c.installServices(), c.resources(), log, result);
    });
}

inline void installPlugAndPlay(AppContext& c, InstallResult& result) {
    runStep(c, [&](InstallPlan& p, AppInstallLog& log) {
        InstallPlugAndPlay(p, c.installServices(), c.resources(), log, result);
    });
}

// The whole job on this thread, its end stored in the context.
inline InstallJobEnd runInstallJob(AppContext& c) {
    InstallPlan plan = planFromSettings(c);
    const InstallJobEnd end = runInstall(c, plan, c.mainWindow);
    c.applyInstallJobEnd(end);
    return end;
}

// The wizard's job on a worker, on the context's settings.
inline bool startInstallJob(AppContext& c) { return c.startInstallJob(planFromSettings(c)); }

// The removal lists chosen from the context's lists for its model.
inline void selectOldDriversForRemoval(AppContext& c) {
    const auto set = c.modelDriverSets.find(c.settings.modelId);
    const std::wstring name = set != c.modelDriverSets.end() ? set->second.driverName : std::wstring();
    SelectOldDrivers(name, c.installedDrivers, c.installedPrinters, c.driversToDelete, c.printersToDelete);
}

// The removal of the context's lists, which it empties.
inline RemovalOutcome removeOldDrivers(AppContext& c) {
    InstallPlan plan = planFromSettings(c);
    const RemovalOutcome outcome = removeChosenOldDrivers(c, plan, c.mainWindow, err::kSuccess);
    c.printersToDelete.clear();
    c.driversToDelete.clear();
    return outcome;
}

}  // namespace pos::test
