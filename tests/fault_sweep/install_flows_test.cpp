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
    if (w.result.driverRegistered) {
        EXPECT_TRUE(hasDriver(w.machine, L"RX-POS58"));
    }
}

// The install job's calls whose failure it is designed not to report, each
// with the reason.
const char* jobTolerates(const Injection& i) {
    // The port monitor step ignores every result: the system-directory copy
    // (with the shipped models it names no file), and the monitor calls.
    if (i.is(L"DeleteMonitorW") || i.is(L"AddMonitorW")) return "monitor step ignores its results";
    // Switching WOW64 redirection off fails harmlessly where there is none;
    // the copy it guards reports its own failure.
    if (i.is(L"Wow64DisableWow64FsRedirection")) return "redirection switch";
    // The system directory: the monitor's copy ignores its result, and the
    // properties dialog after the install is the print UI's to report.
    if (i.is(L"GetSystemDirectoryW")) return "monitor copy and properties dialog";
    // The properties dialog (and the spooler's test page) are started and
    // not waited for; the print UI reports its own errors.
    if (i.is(L"ShellExecuteExW") && i.subject.find(L"rundll32") != std::wstring::npos && !i.subject.empty())
        return "print UI command";
    // printerExists counts a failed enumeration as "no such printer": the
    // name stays as it is, and a clash then fails AddPrinterW, which reports it.
    if (i.is(L"EnumPrintersW")) return "name test";
    // Making the new printer the default is not checked.
    if (i.is(L"SetDefaultPrinterW")) return "set default";
    // Reading facts (version, WOW64) falls back to defaults.
    if (i.is(L"GetVersionExW") || i.is(L"IsWow64Process")) return "system facts fall back";
    // The system's texts themselves: a failure leaves the reason empty.
    if (i.is(L"FormatMessageW")) return "error text lookup";
    return nullptr;
}

void checkReported(InstallWorld& w, const Injection* injection, const char* (*tolerates)(const Injection&)) {
    if (!injection) {
        for (const auto& line : w.log) {
            EXPECT_FALSE(line.red) << wideToUtf8(line.text);
        }
        return;
    }
    if (tolerates(*injection)) return;
    EXPECT_TRUE(w.reasonInRed(*injection)) << "UNREPORTED " << injection->describe() << "\n" << w.logDump();
}

Flow<InstallWorld> installJobFlow(const std::string& name, const std::string& scenario, bool removeOld) {
    Flow<InstallWorld> flow;
    flow.name = name;
    flow.make = [scenario, removeOld] {
        auto w = installWorld(scenario, false);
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
        EXPECT_FALSE(sim::simFolderExists(w.machine, kPackageFolder)) << "package folder left behind";
        checkReported(w, injection, jobTolerates);
    };
    flow.machine = [](InstallWorld& w) -> sim::SimMachine& { return w.machine; };
    return flow;
}

TEST(FaultSweep, InstallJobOnAFreshMachine) {
    runSweep(installJobFlow("install job, fresh machine", "install-fresh-x64.xml", false));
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
        EXPECT_FALSE(sim::simFolderExists(w.machine, kPackageFolder)) << "package folder left behind";
        checkReported(w, injection, jobTolerates);
    };
    flow.machine = [](InstallWorld& w) -> sim::SimMachine& { return w.machine; };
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
        checkReported(w, injection, jobTolerates);
    };
    flow.machine = [](InstallWorld& w) -> sim::SimMachine& { return w.machine; };
    runSweep(flow);
}

}  // namespace
}  // namespace pos::sweep
