// The progress window around a command's job: the job runs on a worker of
// the context's job runner, as the wizard's does, and the window's loop on
// this thread gets its log lines as the wizard's pane does. The worker is
// handed the window; it touches nothing of the context.

#include "cli/command_run.h"

namespace pos::cli {

void runShowingProgress(CommandOutput& out, std::wstring_view runningLine, const ProgressJob& job) {
    AppContext& c = out.context();
    std::unique_ptr<ProgressWindow> window = out.progressWindow();
    if (!window || !window->showRunning(runningLine)) {
        job(c.mainWindow);
        return;
    }

    const JobRunner::JobId worker = c.jobs.start([&job, &window, logWindow = window->logWindow()](const StopToken&) {
        job(logWindow);
        window->jobEnded();
    });
    if (worker == JobRunner::kNoJob) {
        // No worker: the job runs here without the window.
        window.reset();
        job(c.mainWindow);
        return;
    }
    window->runUntilClosed();
    // The window closes only when the job has ended, save when the system
    // takes it away; the command waits for the job either way.
    c.jobs.join(worker);
}

}  // namespace pos::cli
