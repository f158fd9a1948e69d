// The install job: started on the main thread, run on a worker of the job
// runner that owns a copy of the job's inputs.
#include <memory>

#include "app/app_context.h"
#include "app/owner_window.h"
#include "app/driver_package.h"
#include "app/install_job_end.h"
#include "engine/install_steps.h"

namespace pos {

InstallJobInputs AppContext::installJobInputs() const {
    InstallJobInputs job;
    job.settings = settings;
    if (const auto set = modelDriverSets.find(settings.modelId); set != modelDriverSets.end()) job.driverSet = set->second;
    job.printersToDelete = printersToDelete;
    job.driversToDelete = driversToDelete;
    job.installedDrivers = installedDrivers;
    job.mainWindow = ownerWindowOf(mainWindow);
    return job;
}

bool AppContext::startInstallJob() {
    // One job at a time: a second start while the first runs would stage
    // the same files and register the same driver concurrently.
    bool idle = false;
    if (!installJobActive_.compare_exchange_strong(idle, true)) return false;
    view().selectPage(pageSwitch.window, 1);
    platform().clock.sleep(100);
    appendInstallLog(L"", false, true);
    // The pane's first line says where the log file is; the file itself
    // does not need it.
    if (logFile) view().logLine(mainWindow, text(L"tip.logfileis", logFile->path()), false, false);
    selectOldDriversForRemoval();
    auto job = std::make_shared<InstallJobInputs>(installJobInputs());
    ++installJobsStarted_;
    // The worker reports its end in its completion messages; nothing of the
    // context is written from it.
    const JobRunner::JobId id = jobs.start([this, job](const StopToken&) {
        const InstallJobEnd end = runInstallJob(*job, nullptr);
        view().installEnded(windowOf(job->mainWindow), end);
        onInstallFinished(windowOf(job->mainWindow), end.result);
        installJobActive_ = false;
    });
    if (id == JobRunner::kNoJob) {
        // No worker: the progress page stays with a cleared log.
        installJobActive_ = false;
        --installJobsStarted_;
        return false;
    }
    return true;
}

InstallServices AppContext::installServices() const {
    Platform& os = platform();
    return InstallServices{os.system, os.fileSystem, os.spooler, os.shell, os.clock, os.pnpInstaller};
}

std::uint32_t AppContext::runInstallJob(const InstallCallback& finished) {
    // Run on the caller's thread: what the job decided is stored here.
    InstallJobInputs job = installJobInputs();
    const InstallJobEnd end = runInstallJob(job, finished);
    applyInstallJobEnd(end);
    return 0;
}

InstallJobEnd AppContext::runInstallJob(InstallJobInputs& job, const InstallCallback& finished) {
    // A logoff or shutdown waits for the job: cut halfway it would leave the
    // spooler stopped or the printer half made.
    const std::unique_ptr<SessionEndHold> hold = platform().session.holdSessionEnd();
    InstallResult result;
    AppInstallLog log = installLog(windowOf(job.mainWindow));
    // A test build says first that this install cannot succeed, and why
    // (the demo's simulated machine takes its placeholder files, and its log
    // already says what it is); the generic queue needs none of the maker's
    // files, nor their monitor.
    const bool generic = job.settings.useGenericDriver;
    if (!generic && !simulatedMachine && driverPackageContent(resources()) != DriverPackageContent::MakerFiles)
        log.append(log.text(L"tip.nodriverfiles") + L"\n", true, false);
    const InstallServices os = installServices();
    if (!generic) RegisterPortMonitor(job, os, resources(), log);
    if (job.settings.deleteOldDriver == 1) {
        // Read on the job's own thread: the lists the page showed may be
        // stale, or empty from a spooler that was stopped then.
        readOldDrivers(job);
        const RemovalOutcome removal = removeOldDrivers(job);
        result.restartNeeded = removal.restartNeeded;
        result.removalFailed = removal.failed;
    }
    if (generic) job.settings.driverName = std::wstring(kGenericDriverName);
    LogInstallInfo(job, os.spooler, log);
    if (generic) {
        InstallGenericQueue(job, os, log, result);
    } else {
        StageAndRegisterDriver(job, os, resources(), log, result);
        // The plug-and-play way is for a driver the spooler refused; one
        // whose files could not be staged has nothing to offer it.
        if (!result.driverRegistered && !result.stagingFailed)
            InstallPlugAndPlay(job, os, resources(), log, result);
    }
    InstallJobEnd end{result, job.settings.printerName, job.printersToDelete, job.driversToDelete};
    if (finished) finished(result);
    return end;
}

void AppContext::applyInstallJobEnd(const InstallJobEnd& end) {
    settings.printerName = end.printerName;
    printersToDelete = end.printersToDelete;
    driversToDelete = end.driversToDelete;
}

void AppContext::onInstallFinished(const InstallResult& result) { onInstallFinished(mainWindow, result); }

void AppContext::onInstallFinished(tk::WindowHandle window, const InstallResult& result) {
    const WizardView& v = view();
    v.show(window, WizardPart::InstallAnimation, false);
    v.show(window, WizardPart::FinishedRow, true);
    v.show(window, WizardPart::RunningRow, false);
    v.show(window, WizardPart::PrinterButtons, result.printerCreated);
}

}  // namespace pos
