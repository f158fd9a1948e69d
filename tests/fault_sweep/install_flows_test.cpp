// The install job, the plug-and-play path and the removal, each with every
// platform call failing once.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/window_messages.h"
#include "base/text.h"
#include "fault_sweep.h"
#include "install_expectations.h"
#include "platform/sim/sim_file_system.h"
#include "sweep_world.h"
#include "support/install_steps_support.h"

namespace pos::sweep {
namespace {

using namespace ::pos::test;

std::unique_ptr<InstallWorld> installWorld(const std::string& scenario, bool installerFiles) {
    auto w = std::make_unique<InstallWorld>(scenario, installerFiles);
    w->context.settings.modelId = 6;
    w->context.settings.printerName = L"RX-POS58";
    w->context.settings.driverName = L"RX-POS58";
    w->context.settings.portName = L"USB001";
    w->context.settings.setDefault = true;
    return w;
}

bool hasPrinter(sim::SimMachine& m, const std::wstring& name, const std::wstring& port) {
    std::lock_guard lock(m.mutex);
    return std::any_of(m.spooler.printers.begin(), m.spooler.printers.end(),
                       [&](const PrinterInfo2& p) { return p.printerName == name && p.portName == port; });
}

bool hasDriver(sim::SimMachine& m, const std::wstring& name) {
    std::lock_guard lock(m.mutex);
    return std::any_of(m.spooler.drivers.begin(), m.spooler.drivers.end(),
                       [&](const DriverInfo8& d) { return equalsNoCase(d.name, name); });
}

// What an install (job or plug-and-play path) claims must hold on the machine.
void checkInstallClaims(InstallWorld& w) {
    const std::wstring& name = w.context.settings.printerName;
    if (w.result.printerCreated) {
        EXPECT_TRUE(hasPrinter(w.machine, name, L"USB001")) << "printerCreated, but no " << wideToUtf8(name);
    }
    if (w.logged(w.text(L"tip.installprintersuccess"))) {
        EXPECT_TRUE(hasPrinter(w.machine, name, L"USB001")) << "success logged for a printer that is not there\n" << w.logDump();
    }
    if (w.logged(w.text(L"tip.installdriversuccess"))) {
        EXPECT_TRUE(hasDriver(w.machine, L"RX-POS58")) << "driver success logged, driver missing\n" << w.logDump();
    }
    if (w.logged(w.text(L"tip.startprintserviceok"))) {
        EXPECT_TRUE(spoolerRunning(w.machine)) << "restart logged, spooler not running\n" << w.logDump();
    }
    if (w.result.driverRegistered) {
        EXPECT_TRUE(hasDriver(w.machine, L"RX-POS58"));
    }
}

// The spooler may stay stopped only when its start failed, and the log says
// so; "started" is never logged for a spooler that is not running.
bool spoolerStoppedAndSaid(InstallWorld& w) { return w.logged(w.text(L"tip.startprintservicefail")); }

// The clean-up of the package folder leaves, at most, what its failed call was about.
bool leftByCleanup(const std::wstring& path, const Injection& i) {
    const std::wstring package = L"c:\\program files (x86)\\corvalen\\tspldriver";
    if (!under(path, package)) return false;
    // The walk goes by handle: a folder it could not open or list keeps
    // what is below it; an entry it could not delete stays.
    if (i.is(L"SetFileInformationByHandle")) return equalsNoCase(path, i.subject);
    if (i.is(L"CreateFileW") || i.is(L"GetFileInformationByHandleEx") || i.is(L"NtOpenFile"))
        return under(path, i.subject);
    // A program whose wait failed may still run from the folder: it stays.
    if (i.is(L"WaitForSingleObject")) return true;
    return false;
}

void checkPackageFolder(InstallWorld& w, const Injection* injection) {
    EXPECT_FALSE(sim::simFolderExists(w.machine, L"C:\\Corvalen\\TSPLDriver")) << "fallback package folder left";
    if (!sim::simFolderExists(w.machine, kPackageFolder)) return;
    const bool cleanupFailed = injection &&
                               (injection->is(L"CreateFileW") || injection->is(L"GetFileInformationByHandleEx") ||
                                injection->is(L"NtOpenFile") || injection->is(L"SetFileInformationByHandle") ||
                                injection->is(L"RemoveDirectoryW")) &&
                               (under(injection->subject, kPackageFolder) || equalsNoCase(injection->subject, kPackageFolder) ||
                                // the walk starts from the folder above
                                (injection->is(L"CreateFileW") &&
                                 equalsNoCase(injection->subject, L"C:\\Program Files (x86)\\Corvalen")));
    // A program whose wait failed may still run from it: kept, and named.
    if (injection && injection->is(L"WaitForSingleObject")) {
        EXPECT_TRUE(w.logged(fillFormat(w.text(L"tip.folderkept"), std::wstring(kPackageFolder) + L"\\")))
            << w.logDump();
        return;
    }
    EXPECT_TRUE(cleanupFailed) << "package folder left behind";
}

Flow<InstallWorld> installJobFlow(const std::string& name, const std::string& scenario, bool removeOld,
                                  bool refusedDriver = false) {
    Flow<InstallWorld> flow;
    flow.name = name;
    flow.make = [scenario, removeOld, refusedDriver] {
        auto w = installWorld(scenario, refusedDriver);
        w->refusedDriver = refusedDriver;
        if (removeOld) {
            w->context.settings.deleteOldDriver = true;
            takeInventory(*w);
            selectOldDriversForRemoval(w->context);
        }
        return w;
    };
    flow.run = [](InstallWorld& w) {
        w.result = runInstallJob(w.context).result;
        w.finished = true;
        w.context.onInstallFinished(w.context.mainWindow, w.result);
    };
    flow.check = [](InstallWorld& w, const Injection* injection) {
        EXPECT_TRUE(w.finished);
        EXPECT_EQ(w.messages.back(), msg::kPrinterButtons);
        checkInstallClaims(w);
        checkPackageFolder(w, injection);
        checkReported(w, injection);
    };
    flow.machine = [](InstallWorld& w) -> sim::SimMachine& { return w.machine; };
    flow.mayRemain = leftByCleanup;
    flow.spoolerMayStayStopped = spoolerStoppedAndSaid;
    return flow;
}

TEST(FaultSweep, InstallJobOnAFreshMachine) {
    runSweep(installJobFlow("install job, fresh machine", "install-fresh-x64.xml", false));
}

TEST(FaultSweep, InstallJobOnA32BitSystem) {
    // Windows 7 x86: no WOW64, the x86 files, an older spooler.
    runSweep(installJobFlow("install job, Windows 7 x86", "win7-x86-ja.xml", false));
}

TEST(FaultSweep, InstallJobThroughPlugAndPlay) {
    // The spooler refuses the staged driver and the print UI installs
    // nothing: the job takes the device installer and the console tool.
    runSweep(installJobFlow("install job, driver refused", "install-driver-refused.xml", false, true));
}

TEST(FaultSweep, InstallJobRemovingOldDrivers) {
    runSweep(installJobFlow("install job, old drivers removed", "remove-old-x64.xml", true));
}

TEST(FaultSweep, PlugAndPlayPath) {
    Flow<InstallWorld> flow;
    flow.name = "plug-and-play path";
    flow.make = [] { return installWorld("install-fresh-x64.xml", true); };
    flow.run = [](InstallWorld& w) {
        installPlugAndPlay(w.context, w.result);
        w.finished = true;
    };
    flow.check = [](InstallWorld& w, const Injection* injection) {
        checkInstallClaims(w);
        checkPackageFolder(w, injection);
        checkReported(w, injection);
    };
    flow.machine = [](InstallWorld& w) -> sim::SimMachine& { return w.machine; };
    flow.mayRemain = leftByCleanup;
    runSweep(flow);
}

TEST(FaultSweep, RemovalAlone) {
    Flow<InstallWorld> flow;
    flow.name = "removal";
    flow.make = [] {
        auto w = installWorld("remove-old-x64.xml", false);
        takeInventory(*w);
        selectOldDriversForRemoval(w->context);
        return w;
    };
    flow.run = [](InstallWorld& w) { removeOldDrivers(w.context); };
    flow.check = [](InstallWorld& w, const Injection* injection) {
        // A success line only for what is gone.
        for (const auto& line : w.log) {
            for (const wchar_t* printer : {L"RX-POS58", L"RX-POS58 (1)"}) {
                if (line.text == w.text(L"tip.deletesuccess", printer)) {
                    EXPECT_FALSE(hasPrinter(w.machine, printer, printer == std::wstring(L"RX-POS58") ? L"USB001" : L"COM3:"))
                        << "deleted " << wideToUtf8(printer) << " is still there";
                }
            }
        }
        checkReported(w, injection);
    };
    flow.machine = [](InstallWorld& w) -> sim::SimMachine& { return w.machine; };
    flow.spoolerMayStayStopped = spoolerStoppedAndSaid;
    runSweep(flow);
}

}  // namespace
}  // namespace pos::sweep
