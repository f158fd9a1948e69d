// The install job: started on the main thread, run on a worker of the job
// runner that owns a copy of the job's inputs.
#include <memory>

#include "app/app_context.h"
#include "app/install_job_end.h"
#include "app/use_cases/install.h"
#include "engine/install_steps.h"

namespace pos {

bool AppContext::startInstallJob(InstallPlan plan) {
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
    auto job = std::make_shared<InstallPlan>(std::move(plan));
    const tk::WindowHandle window = mainWindow;
    ++installJobsStarted_;
    // The worker reports its end in its completion messages; nothing of the
    // context is written from it.
    const JobRunner::JobId id = jobs.start([this, job, window](const StopToken&) {
        const InstallJobEnd end = runInstall(*this, *job, window);
        view().installEnded(window, end);
        onInstallFinished(window, end.result);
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

void AppContext::applyInstallJobEnd(const InstallJobEnd& end) {
    settings.printerName = end.printerName;
    printersToDelete = end.printersToDelete;
    driversToDelete = end.driversToDelete;
}

void AppContext::onInstallFinished(tk::WindowHandle window, const InstallResult& result) {
    const WizardView& v = view();
    v.show(window, WizardPart::InstallAnimation, false);
    v.show(window, WizardPart::FinishedRow, true);
    v.show(window, WizardPart::RunningRow, false);
    v.show(window, WizardPart::PrinterButtons, result.printerCreated);
}

}  // namespace pos
