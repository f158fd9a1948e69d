#include "install_expectations.h"

#include "base/text.h"

namespace pos::sweep {
namespace {

Expectation silent(const char* why) { return {Expectation::Silent, {}, why}; }
Expectation line(std::vector<const wchar_t*> ids) { return {Expectation::Line, std::move(ids), ""}; }

}  // namespace

bool under(const std::wstring& path, const std::wstring& folder) {
    return path.size() > folder.size() && equalsNoCase(std::wstring_view(path).substr(0, folder.size()), folder) &&
           path[folder.size()] == L'\\';
}

namespace {

bool isServiceCall(const Injection& i) {
    for (const wchar_t* op : {L"OpenSCManagerW", L"OpenServiceW", L"QueryServiceStatusEx", L"ControlService",
                              L"StartServiceW", L"EnumDependentServicesW", L"NotifyServiceStatusChangeW"})
        if (i.is(op)) return true;
    return false;
}

}  // namespace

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
    // The search of the driver store for the model's packages left without
    // their driver: a listing that fails finds none, as an empty store does.
    if (i.is(L"FindFirstFileW") && i.subject.find(L"\\DriverStore\\FileRepository\\") != std::wstring::npos)
        return silent("orphan package search");
    // The program's note of the services stopped with the spooler: a run
    // that cannot keep or read it goes on (its own restart does not need
    // it) and traces the error; only a cut run's successor would miss it.
    if (i.subject.find(L"software\\corvalen\\posprintersetup") != std::wstring::npos &&
        (i.is(L"RegOpenKeyExW") || i.is(L"RegQueryValueExW") || i.is(L"RegCreateKeyExW") ||
         i.is(L"RegSetValueExW") || i.is(L"RegDeleteValueW")))
        return silent("services to restart: traced");
    // After each driver file is in place, its folder is listed for what a
    // cut run left under a temporary name: a failed listing leaves those.
    if (i.is(L"GetFileInformationByHandleEx") && i.subject.find(L"\\spool\\DRIVERS\\") != std::wstring::npos)
        return silent("leftover temporary files");
    // The package folder's levels and subfolders, made through the handle
    // of the level above (a new file's name ends in ".tmp"); the base they
    // are made below, opened by its path.
    const std::wstring programFiles = L"C:\\Program Files (x86)";
    if (i.is(L"NtCreateFile") && !i.subject.ends_with(L".tmp") && under(i.subject, programFiles))
        return line({L"tip.createpathfail"});
    if (i.is(L"CreateFileW") && equalsNoCase(i.subject, programFiles)) return line({L"tip.createpathfail"});
    if ((i.is(L"NtOpenFile") || i.is(L"GetKernelObjectSecurity")) &&
        equalsNoCase(i.subject, programFiles + L"\\Corvalen"))
        return line({L"tip.createpathfail"});
    // The driver test after the print UI reads the installed drivers: a
    // failed read is a driver that is not there. The removal's read of the
    // old drivers says that it could not read them, unless the spooler only
    // did not answer (1722): it is started and the lists read again.
    if (i.is(L"EnumPrinterDriversW") && i.error == spool::kRpcServerUnavailable)
        return silent("a silent spooler is started and asked again");
    if (i.is(L"EnumPrinterDriversW")) return line({L"tip.installdriverfail2", L"tip.readinventoryfail"});
    if (i.is(L"SetupDiCreateDeviceInfoList") || i.is(L"UpdateDriverForPlugAndPlayDevicesW"))
        return silent("plug-and-play installer: the driver test decides");
    const std::wstring package = L"C:\\Program Files (x86)\\Corvalen\\TSPLDriver";
    if (under(i.subject, package) || equalsNoCase(i.subject, package)) {
        // The Unidrv common files are optional (their failures are ignored).
        const auto set = w.context.modelDriverSets.find(6);
        if (set != w.context.modelDriverSets.end())
            for (const auto& common : set->second.commonFiles) {
                const std::wstring name = common.substr(common.rfind(L'\\') + 1);
                // Its new file ("UNIDRV.DLL.~7.tmp") or its final name.
                const std::wstring last = toLowerAscii(i.subject.substr(i.subject.rfind(L'\\') + 1));
                const std::wstring lowerName = toLowerAscii(name);
                if (last == lowerName || last.rfind(lowerName + L".", 0) == 0) return silent("optional common file");
            }
        // The clean-up walk does not report its failures.
        for (const wchar_t* op :
             {L"GetFileInformationByHandleEx", L"NtOpenFile", L"SetFileInformationByHandle", L"RemoveDirectoryW"})
            if (i.is(op)) return silent("package folder clean-up");
    }
    // The clean-up walk starts from the folder above the package folder.
    if (i.is(L"CreateFileW") && equalsNoCase(i.subject, L"C:\\Program Files (x86)\\Corvalen"))
        return silent("package folder clean-up");
    return {};
}

void checkReported(InstallWorld& w, const Injection* injection) {
    if (!injection) {
        // A good run is all black, but for what the scenario itself refuses
        // and the test build's notice that it carries no maker driver files.
        if (!w.refusedDriver) {
            const std::wstring notice = w.text(L"tip.nodriverfiles");
            for (const auto& l : w.log)
                if (!l.text.starts_with(notice)) EXPECT_FALSE(l.red) << wideToUtf8(l.text);
        }
        return;
    }
    const Expectation e = installExpectation(w, *injection);
    if (e.kind == Expectation::Reason) {
        EXPECT_TRUE(w.reasonInRed(*injection)) << "UNREPORTED " << injection->describe() << "\n" << w.logDump();
    } else if (e.kind == Expectation::Line) {
        // One of the step's lines, or the failed call's own reason in red
        // (the restart of the spooler's dependents tells it so).
        bool found = w.reasonInRed(*injection);
        for (const wchar_t* id : e.lines) found = found || w.logged(w.text(id));
        EXPECT_TRUE(found) << "UNREPORTED " << injection->describe() << "\n" << w.logDump();
    }
}

}  // namespace pos::sweep
