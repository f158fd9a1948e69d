// The install job: started on the main thread, run on a detached worker.
#include <chrono>
#include <thread>

#include "app/app_context.h"
#include "app/window_messages.h"
#include "toolkit/controls/container.h"

namespace pos {

bool AppContext::startInstallJob() {
    // One job at a time: a second start while the first runs would stage
    // the same files and register the same driver concurrently.
    bool idle = false;
    if (!installJobActive_.compare_exchange_strong(idle, true)) return false;
    if (pageSwitch) pageSwitch->selectItem(1);
    platform().clock.sleep(100);
    appendInstallLog(L"", false, true);
    selectOldDriversForRemoval();
    try {
        std::thread([this] { runInstallJob([this](const InstallResult& r) { onInstallFinished(r); }); }).detach();
    } catch (...) {
        // No worker: the progress page stays with a cleared log.
        installJobActive_ = false;
        return false;
    }
    return true;
}

std::uint32_t AppContext::runInstallJob(const InstallCallback& finished) {
    InstallResult result;
    registerPortMonitor();
    if (settings.deleteOldDriver == 1) removeOldDrivers();
    logInstallInfo();
    stageAndRegisterDriver(result);
    if (!result.driverRegistered) installPlugAndPlay(result);
    if (finished) finished(result);
    installJobActive_ = false;
    return 0;
}

void AppContext::onInstallFinished(const InstallResult& result) {
    tk::sendMessage(mainWindow, msg::kInstallAnimation, 0, 0);
    tk::sendMessage(mainWindow, msg::kFinishedRow, 1, 0);
    tk::sendMessage(mainWindow, msg::kRunningRow, 0, 0);
    tk::sendMessage(mainWindow, msg::kPrinterButtons, result.printerCreated ? 1 : 0, 0);
}

}  // namespace pos
