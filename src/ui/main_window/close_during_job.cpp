// Closing the wizard while its install job runs: the job is never cut off
// (a removal or staging stopped halfway leaves the spooler stopped or the
// printer half made). The window says so, stays, and closes by itself once
// the job has reported its end.
#include "app/install_job_end.h"
#include "toolkit/window/system_messages.h"
#include "ui/main_window/main_window.h"

namespace pos {

bool CMainWnd::latestJobEnded() const noexcept { return endedJob_ == context_.installJobsStarted(); }

bool CMainWnd::holdsCloseForJob(std::uint32_t message) {
    if (message != tk::wm::kClose || closeNow_) return false;
    // The flag turns false only after the job's last message; a job that
    // already reported its end is over for the window.
    if (!context_.installJobRunning() || latestJobEnded()) return false;
    // Asked once: a second close while it waits changes nothing.
    if (asking_ || closeWhenJobEnds_) return true;
    closeWhenJobEnds_ = true;
    asking_ = true;
    boxes_.show(handle(), context_.text(L"tip.closeduringinstall"), context_.text(L"tip.dlgtitle"),
                tk::mb::kIconInformation);
    asking_ = false;
    if (latestJobEnded()) closeAfterJob();
    return true;
}

void CMainWnd::onInstallEnded(const InstallJobEnd* end) {
    if (end) context_.applyInstallJobEnd(*end);
    endedJob_ = context_.installJobsStarted();
    // A session's end refused during the job is refused no longer.
    context_.session().unblockShutdown(handle().native);
    // While the question is still on screen the window closes once it is
    // answered.
    if (closeWhenJobEnds_ && !asking_) closeAfterJob();
}

void CMainWnd::closeAfterJob() {
    closeWhenJobEnds_ = false;
    closeNow_ = true;
    // Posted, so the job's completion messages still reach the page first.
    postMessage(tk::wm::kClose);
}

}  // namespace pos
