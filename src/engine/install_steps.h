// The steps of the install job, each on the job's own inputs: the port
// monitor, the summary, staging and registering the driver with its
// printer, and the plug-and-play way when the spooler refused the driver.
// They run on the install worker and report to its log.
#pragma once

#include "base/install_log.h"
#include "engine/install_inputs.h"
#include "engine/install_result.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/pnp_installer.h"
#include "platform/shell.h"
#include "platform/spooler.h"
#include "platform/system_info.h"
#include "formats/resources/resource_manager.h"

namespace pos {

// What the install steps use: the processor (which driver files, which
// environment), the file system (staging, the package folder), the spooler,
// the shell that starts the outside programs, the clock for their pauses and
// the plug-and-play installer.
struct InstallServices {
    SystemInfo& system;
    FileSystem& fileSystem;
    Spooler& spooler;
    Shell& shell;
    Clock& clock;
    PnpInstaller& pnpInstaller;
};

// Copies the model's port monitor DLL into the system directory (the AMD64
// one on a 64-bit system) and registers the monitor afresh; each step that
// fails gets its red line.
void RegisterPortMonitor(const InstallPlan& job, const InstallServices& p, const tk::ResourceManager& resources,
                         InstallLog& log);

// Chooses a printer name no printer has yet, makes the model's driver the
// one to remove, and logs the summary of what is installed.
void LogInstallInfo(InstallPlan& job, Spooler& spooler, InstallLog& log);

// Stages the model's driver files into the spooler's driver directory,
// registers the driver for the machine's own processor and creates (or
// re-points) the printer.
void StageAndRegisterDriver(InstallPlan& job, const InstallServices& p, const tk::ResourceManager& resources,
                            InstallLog& log, InstallResult& result);

// After a driver call failed: the plain-language line for a driver that
// Windows keeps out by its own lists (blocked, or warned and not
// confirmed), red; nothing for any other error.
void LogDriverRefusal(InstallLog& log, Win32Error error);

// Makes the printer the default; a refusal is told in red with the system's
// reason and marks the result (the printer is there, but not as asked).
void SetDefaultPrinterLogged(Spooler& spooler, const std::wstring& printerName, InstallLog& log,
                             InstallResult& result);

// Creates the printer job.settings.printerName on the job's port with the
// driver (or re-points an existing printer of that name), makes it the
// default when asked and opens its properties when the settings say so. A
// port change refused is told in red and marks the result.
void CreatePrinterQueue(InstallPlan& job, const InstallServices& p, InstallLog& log, std::wstring_view driverName,
                        InstallResult& result);

// Whether the archive holds the model's driver files for this machine's
// processor (a build without the maker's driver tree holds none).
[[nodiscard]] bool ArchiveHasDriverFiles(const ModelDriverSet& set, SystemInfo& system,
                                         const tk::ResourceManager& resources);

// The system's own "Generic / Text Only" driver: installed from the
// system's ntprint.inf through the driver store (the print UI's /ia when
// that fails) unless it is there, then the printer on it.
inline constexpr std::wstring_view kGenericDriverName = L"Generic / Text Only";
void InstallGenericQueue(InstallPlan& job, const InstallServices& p, InstallLog& log, InstallResult& result);

// Unpacks the package under the program-files folder, trusts the maker's
// certificate and installs the driver from its INF, then creates the printer.
void InstallPlugAndPlay(InstallPlan& job, const InstallServices& p, const tk::ResourceManager& resources,
                        InstallLog& log, InstallResult& result);

}  // namespace pos
