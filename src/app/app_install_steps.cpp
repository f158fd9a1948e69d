// The install job's steps as operations of the application context, each
// on a copy of the context's current inputs; what a step decides (the
// printer's name, the driver left to remove) is written back.
#include "app/app_context.h"
#include "engine/install_steps.h"

namespace pos {
namespace {

void writeBack(const InstallJobInputs& job, InstallSettings& settings,
               std::map<std::wstring, std::wstring>& driversToDelete) {
    settings.printerName = job.settings.printerName;
    driversToDelete = job.driversToDelete;
}

}  // namespace

void AppContext::registerPortMonitor() {
    AppInstallLog log = installLog();
    RegisterPortMonitor(installJobInputs(), installServices(), resources(), log);
}

void AppContext::logInstallInfo() {
    InstallJobInputs job = installJobInputs();
    AppInstallLog log = installLog();
    LogInstallInfo(job, platform().spooler, log);
    writeBack(job, settings, driversToDelete);
}

void AppContext::stageAndRegisterDriver(InstallResult& result) {
    InstallJobInputs job = installJobInputs();
    AppInstallLog log = installLog();
    StageAndRegisterDriver(job, installServices(), resources(), log, result);
    writeBack(job, settings, driversToDelete);
}

void AppContext::installPlugAndPlay(InstallResult& result) {
    InstallJobInputs job = installJobInputs();
    AppInstallLog log = installLog();
    InstallPlugAndPlay(job, installServices(), resources(), log, result);
    writeBack(job, settings, driversToDelete);
}

}  // namespace pos
