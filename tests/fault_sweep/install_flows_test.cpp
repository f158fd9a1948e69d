// The install job, the plug-and-play path and the removal, each with every
// platform call failing once.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/window_messages.h"
#include "base/text.h"
#include "fault_sweep.h"
#include "platform/sim/sim_file_system.h"
#include "sweep_world.h"

namespace pos::sweep {
namespace {

constexpr wchar_t kPackageFolder[] = L"C:\\Program Files (x86)\\Corvalen\\TSPLDriver";

struct InstallWorld : AppWorld {
    using AppWorld::AppWorld;
    bool refusedDriver = false;  // the scenario's spooler refuses the staged driver
    InstallResult result;
    bool finished = false;
};

std::unique_ptr<InstallWorld> installWorld(const std::string& scenario, bool installerFiles) {
    auto w = std::make_unique<InstallWorld>(scenario, installerFiles);
    w->context.settings.modelId = 6;
    w->context.settings.printerName = L"RX-POS58";
    w->context.settings.driverName = L"RX-POS58";
    w->context.settings.portName = L"USB001";
    w->context.settings.setDefault = 1;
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

// What the log owes the user for one failed call.
struct Expectation {
    enum Kind {
        Reason,  // a red line with the system's reason for the injected error
        Line,    // one of `lines` (the step's own message, which names no reason)
        Silent,  // nothing: the design carries on (`why`), the claims checks still hold
    } kind = Reason;
    std::vector<const wchar_t*> lines;
    const char* why = "";
};

Expectation silent(const char* why) { return {Expectation::Silent, {}, why}; }
Expectation line(std::vector<const wchar_t*> ids) { return {Expectation::Line, std::move(ids), ""}; }

bool under(const std::wstring& path, const std::wstring& folder) {
    return path.size() > folder.size() && equalsNoCase(std::wstring_view(path).substr(0, folder.size()), folder) &&
           path[folder.size()] == L'\\';
}

bool isServiceCall(const Injection& i) {
    for (const wchar_t* op : {L"OpenSCManagerW", L"OpenServiceW", L"QueryServiceStatusEx", L"ControlService",
                              L"StartServiceW", L"EnumDependentServicesW", L"NotifyServiceStatusChangeW"})
        if (i.is(op)) return true;
    return false;
}

// The calls of the install job, the removal and the plug-and-play path, and
// what each step's design owes the user when one of them fails.
Expectation installExpectation(InstallWorld& w, const Injection& i) {
    // The port monitor step ignores every result: the system-directory copy
    // (with the shipped models it names no file), and the monitor calls.
    if (i.is(L"DeleteMonitorW") || i.is(L"AddMonitorW")) return silent("monitor step ignores its results");
    // Switching WOW64 redirection off fails harmlessly where there is none;
    // the copy it guards reports its own failure.
    if (i.is(L"Wow64DisableWow64FsRedirection")) return silent("redirection switch");
    // The system directory is read by the monitor copy (result ignored) and
    // for the outside programs, which the next steps judge by their effect.
    if (i.is(L"GetSystemDirectoryW")) return silent("monitor copy and outside programs");
    // Outside programs (certificate store, print UI, device console) that
    // can't be started or waited for: the driver test that follows decides;
    // the properties dialog after an install is the print UI's to report.
    if (i.is(L"ShellExecuteExW") || i.is(L"WaitForSingleObject")) return silent("outside program");
    // printerExists counts a failed enumeration as "no such printer": the
    // name stays as it is, and a clash then fails AddPrinterW, which reports it.
    if (i.is(L"EnumPrintersW")) return silent("name test");
    // Making the new printer the default is not checked.
    if (i.is(L"SetDefaultPrinterW")) return silent("set default");
    // Facts (version, WOW64) fall back to defaults; the system's texts
    // themselves leave the reason empty.
    if (i.is(L"GetVersionExW") || i.is(L"IsWow64Process") || i.is(L"FormatMessageW")) return silent("facts");
    // The spooler's restart reports by its own lines, which name no reason;
    // a spooler left stopped is checked separately, and a restart logged as
    // good must have left it running (checkInstallClaims).
    if (isServiceCall(i)) {
        // Stopping the spooler's dependents first is not reported; the
        // spooler's own stop, which fails while one still runs, decides.
        if (!i.subject.empty() && !equalsNoCase(i.subject, L"Spooler")) return silent("dependent service");
        return line({L"tip.stopprintservicefail", L"tip.startprintservicefail"});
    }
    // The plug-and-play path: the program-files folder falls back to C:\,
    // and the folder probes count a failed query as "nothing there".
    if (i.is(L"SHGetSpecialFolderPathW")) return silent("package folder falls back to C:\\");
    if (i.is(L"GetFileAttributesW")) return silent("folder probe");
    if (i.is(L"CreateDirectoryW")) return line({L"tip.createpathfail"});
    // The driver test after the print UI reads the installed drivers: a
    // failed read is a driver that is not there.
    if (i.is(L"EnumPrinterDriversW")) return line({L"tip.installdriverfail2"});
    if (i.is(L"SetupDiCreateDeviceInfoList") || i.is(L"UpdateDriverForPlugAndPlayDevicesW"))
        return silent("plug-and-play installer: the driver test decides");
    const std::wstring package = L"C:\\Program Files (x86)\\Corvalen\\TSPLDriver";
    if (under(i.subject, package) || equalsNoCase(i.subject, package)) {
        // The Unidrv common files are optional (their failures are ignored).
        const auto set = w.context.modelDriverSets.find(6);
        if (set != w.context.modelDriverSets.end())
            for (const auto& common : set->second.commonFiles) {
                const std::wstring name = common.substr(common.rfind(L'\\') + 1);
                if (i.subject.size() >= name.size() &&
                    equalsNoCase(std::wstring_view(i.subject).substr(i.subject.rfind(L'\\') + 1), name + L".partial"))
                    return silent("optional common file");
                if (equalsNoCase(std::wstring_view(i.subject).substr(i.subject.rfind(L'\\') + 1), name))
                    return silent("optional common file");
            }
        // The clean-up walk does not report its failures.
        if (i.is(L"FindFirstFileW") || i.is(L"DeleteFileW") || i.is(L"RemoveDirectoryW"))
            return silent("package folder clean-up");
    }
    return {};
}

void checkReported(InstallWorld& w, const Injection* injection) {
    if (!injection) {
        // A good run is all black, but for what the scenario itself refuses.
        if (!w.refusedDriver) {
            for (const auto& l : w.log) EXPECT_FALSE(l.red) << wideToUtf8(l.text);
        }
        return;
    }
    const Expectation e = installExpectation(w, *injection);
    if (e.kind == Expectation::Reason) {
        EXPECT_TRUE(w.reasonInRed(*injection)) << "UNREPORTED " << injection->describe() << "\n" << w.logDump();
    } else if (e.kind == Expectation::Line) {
        bool found = false;
        for (const wchar_t* id : e.lines) found = found || w.logged(w.text(id));
        EXPECT_TRUE(found) << "UNREPORTED " << injection->describe() << "\n" << w.logDump();
    }
}

// The spooler may stay stopped only when its start failed, and the log says
// so; "started" is never logged for a spooler that is not running.
bool spoolerStoppedAndSaid(InstallWorld& w) { return w.logged(w.text(L"tip.startprintservicefail")); }

// The clean-up of the package folder leaves, at most, what its failed call was about.
bool leftByCleanup(const std::wstring& path, const Injection& i) {
    const std::wstring package = L"c:\\program files (x86)\\corvalen\\tspldriver";
    if (!under(path, package)) return false;
    if (i.is(L"DeleteFileW")) return equalsNoCase(path, i.subject);
    if (i.is(L"FindFirstFileW")) return under(path, i.subject.substr(0, i.subject.size() - 2));
    return false;
}

void checkPackageFolder(InstallWorld& w, const Injection* injection) {
    EXPECT_FALSE(sim::simFolderExists(w.machine, L"C:\\Corvalen\\TSPLDriver")) << "fallback package folder left";
    if (!sim::simFolderExists(w.machine, kPackageFolder)) return;
    const bool cleanupFailed = injection && (injection->is(L"FindFirstFileW") || injection->is(L"DeleteFileW") ||
                                             injection->is(L"RemoveDirectoryW")) &&
                               (under(injection->subject, kPackageFolder) || equalsNoCase(injection->subject, kPackageFolder));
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
            w->context.settings.deleteOldDriver = 1;
            takeInventory(*w);
            w->context.selectOldDriversForRemoval();
        }
        return w;
    };
    flow.run = [](InstallWorld& w) {
        w.context.runInstallJob([&](const InstallResult& r) {
            w.result = r;
            w.finished = true;
            w.context.onInstallFinished(r);
        });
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
        w.context.installPlugAndPlay(w.result);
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
        w->context.selectOldDriversForRemoval();
        return w;
    };
    flow.run = [](InstallWorld& w) { w.context.removeOldDrivers(); };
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
