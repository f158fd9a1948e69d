#include "cut_table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "base/text.h"
#include "cli/command_line.h"
#include "cli/command_run.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_power_cut.h"
#include "platform/sim/sim_service_control.h"
#include "platform/sim/sim_state_text.h"

namespace pos::sweep {
namespace {

constexpr wchar_t kLogFile[] = L"C:\\ProgramData\\Corvalen\\PosPrinterSetup\\install.log";

struct RunEnd {
    std::unique_ptr<InstallWorld> world;
    int exitCode = 0;
    std::vector<std::wstring> red;   // the red lines of this run, window and log file
    std::wstring logFileText;        // what this run added to the log file
    std::vector<std::wstring> state;
};

std::unique_ptr<InstallWorld> worldFor(const CutFlow& flow, const std::string* saved) {
    if (!saved) return std::make_unique<InstallWorld>(flow.scenario, flow.installerFiles);
    auto w = std::make_unique<InstallWorld>("", flow.installerFiles);
    std::wstring error;
    EXPECT_TRUE(sim::loadScenario(w->machine, *saved, POS_SCENARIO_DIR, error)) << wideToUtf8(error);
    return w;
}

std::size_t logFileSize(sim::SimMachine& m) {
    const auto bytes = sim::simFileContent(m, kLogFile);
    return bytes ? bytes->size() : 0;
}

// The flow on a world, with what it said and left.
RunEnd runFlow(const CutFlow& flow, std::unique_ptr<InstallWorld> world) {
    RunEnd end;
    end.world = std::move(world);
    InstallWorld& w = *end.world;
    const std::size_t logBefore = logFileSize(w.machine);
    end.exitCode = flow.run(w);
    for (const auto& line : w.log)
        if (line.red) end.red.push_back(line.text);
    if (const auto bytes = sim::simFileContent(w.machine, kLogFile); bytes && bytes->size() > logBefore) {
        end.logFileText = utf8ToWide(std::string(bytes->begin() + static_cast<std::ptrdiff_t>(logBefore), bytes->end()));
        for (std::size_t from = 0; from < end.logFileText.size();) {
            std::size_t stop = end.logFileText.find(L"\r\n", from);
            if (stop == std::wstring::npos) stop = end.logFileText.size();
            const std::wstring line = end.logFileText.substr(from, stop - from);
            if (const auto at = line.find(L" ERROR "); at != std::wstring::npos) end.red.push_back(line.substr(at + 7));
            from = stop + 2;
        }
    }
    end.state = sim::describeMachineState(w.machine);
    return end;
}

std::vector<std::wstring> withoutServices(const std::vector<std::wstring>& state) {
    std::vector<std::wstring> out;
    for (const auto& line : state)
        if (line.rfind(L"service ", 0) != 0) out.push_back(line);
    return out;
}

std::string difference(const std::vector<std::wstring>& clean, const std::vector<std::wstring>& rerun) {
    std::string out;
    for (const auto& line : clean)
        if (std::find(rerun.begin(), rerun.end(), line) == rerun.end()) out += "\n  only clean: " + wideToUtf8(line);
    for (const auto& line : rerun)
        if (std::find(clean.begin(), clean.end(), line) == clean.end()) out += "\n  only again: " + wideToUtf8(line);
    return out;
}

std::set<std::wstring> runningServices(sim::SimMachine& m) {
    std::lock_guard lock(m.mutex);
    std::set<std::wstring> out;
    for (auto& s : m.services.services) {
        sim::advanceService(s, m.clock.tick);
        if (s.state == svc::kRunning) out.insert(s.name);
    }
    return out;
}

// With CUT_SAVE=<dir>, each cut machine is saved there ("<flow> cut <n>.xml",
// the flow's name in letters and digits) for simrun to load.
void keepForSimrun(const CutFlow& flow, std::size_t call, const std::string& saved) {
    const char* dir = std::getenv("CUT_SAVE");
    if (!dir || !*dir) return;
    std::string name;
    for (const char c : flow.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    const std::string path = std::string(dir) + "/" + name + "-cut-" + std::to_string(call) + ".xml";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(saved.data(), 1, saved.size(), file) == saved.size();
    if (file) std::fclose(file);
    EXPECT_TRUE(written) << "CUT_SAVE: cannot write " << path;
}

std::wstring spoolerState(sim::SimMachine& m) {
    std::lock_guard lock(m.mutex);
    for (auto& s : m.services.services) {
        if (!equalsNoCase(s.name, L"Spooler")) continue;
        sim::advanceService(s, m.clock.tick);
        return sim::serviceStateName(s.state);
    }
    return L"running";
}

std::string logOf(const RunEnd& end) {
    std::wstring console;
    {
        std::lock_guard lock(end.world->machine.mutex);
        console = end.world->machine.session.console;
    }
    return end.world->logDump() + (end.logFileText.empty() ? "" : "log file:\n" + wideToUtf8(end.logFileText)) +
           (console.empty() ? "" : "console:\n" + wideToUtf8(console));
}

// What every end owes, whatever came before it.
void checkEnd(const CutFlow& flow, RunEnd& end, const std::set<std::wstring>& ranBefore, std::vector<CutFinding>& out) {
    InstallWorld& w = *end.world;
    if (end.exitCode != 0 && end.exitCode != 3010)
        out.push_back({CutFinding::ExitCode, "exit code " + std::to_string(end.exitCode) + "\n" + logOf(end)});
    const std::set<std::wstring> running = runningServices(w.machine);
    for (const auto& name : ranBefore)
        if (!running.count(name)) out.push_back({CutFinding::ServiceStopped, wideToUtf8(name)});
    if (!end.logFileText.empty()) {
        const std::wstring said = w.text(L"cli.exitcode", decimal(end.exitCode));
        if (end.logFileText.find(said) == std::wstring::npos)
            out.push_back({CutFinding::LogUntrue, "the log file does not end with \"" + wideToUtf8(said) + "\""});
    }
    std::lock_guard lock(w.machine.mutex);
    const bool onPort = std::any_of(w.machine.spooler.printers.begin(), w.machine.spooler.printers.end(),
                                    [&](const PrinterInfo2& p) {
                                        return equalsNoCase(p.driverName, L"RX-POS58") && p.portName == flow.port;
                                    });
    if (w.logged(w.text(L"tip.installprintersuccess")) && !onPort)
        out.push_back({CutFinding::LogUntrue, "printer success logged, no queue of the model on its port"});
}

// What the clean run's end owes beyond that: one queue of the model on its
// port (none after a removal), no package folder, no package of the
// model's INF without its driver, the lock free.
void checkClean(const CutFlow& flow, RunEnd& end, std::vector<CutFinding>& out) {
    sim::SimMachine& m = end.world->machine;
    std::lock_guard lock(m.mutex);
    std::size_t onPort = 0, anywhere = 0;
    for (const auto& p : m.spooler.printers) {
        if (!equalsNoCase(p.driverName, L"RX-POS58")) continue;
        ++anywhere;
        onPort += p.portName == flow.port ? 1 : 0;
    }
    if (flow.installs && onPort != 1)
        out.push_back({CutFinding::NotClean, std::to_string(onPort) + " queues of the model on its port"});
    if (!flow.installs && anywhere != 0)
        out.push_back({CutFinding::NotClean, std::to_string(anywhere) + " queues of the model left"});
    if (sim::simFolderExists(m, kPackageFolder)) out.push_back({CutFinding::NotClean, "package folder left"});
    for (const auto& inf : m.spooler.packages) {
        if (toLowerAscii(inf).find(L"rxpos58.inf") == std::wstring::npos) continue;
        const bool used = std::any_of(m.spooler.drivers.begin(), m.spooler.drivers.end(),
                                      [&](const DriverInfo8& d) { return equalsNoCase(d.infPath, inf); });
        if (!used) out.push_back({CutFinding::NotClean, "orphan package " + wideToUtf8(inf)});
    }
    if (!m.session.heldLocks.empty()) out.push_back({CutFinding::NotClean, "the lock is held"});
}

const char* kindName(CutFinding::Kind kind) {
    switch (kind) {
        case CutFinding::ExitCode: return "exit code";
        case CutFinding::LogUntrue: return "log untrue";
        case CutFinding::StateDiffers: return "state differs";
        case CutFinding::ServiceStopped: return "service stopped";
        case CutFinding::NotClean: return "clean run not clean";
    }
    return "?";
}

bool about(const KnownCutFailure& k, const std::string& flow) {
    return std::find(k.flows.begin(), k.flows.end(), flow) != k.flows.end();
}

}  // namespace

int runCommandLine(InstallWorld& w, const std::wstring& line) {
    const cli::ParsedCommand command = cli::parseCommandLine(cli::splitCommandLine(line));
    cli::CommandOutput out(w.context, w.machine.platform().session, w.boxes, command.value.quiet);
    return cli::runCommand(command, line, out);
}

CutTableSummary runCutTable(const CutFlow& flow, const std::vector<KnownCutFailure>& known) {
    CutTableSummary summary;
    std::map<const KnownCutFailure*, std::size_t> hits;
    auto report = [&](const CutRow& row, const std::vector<CutFinding>& findings) {
        for (const auto& f : findings) {
            const KnownCutFailure* match = nullptr;
            for (const auto& k : known)
                if (!match && about(k, flow.name) &&
                    std::find(k.kinds.begin(), k.kinds.end(), f.kind) != k.kinds.end() && k.covers(row, f))
                    match = &k;
            if (match) {
                ++hits[match];
                ++summary.knownFailures;
                continue;
            }
            ADD_FAILURE() << flow.name << ", "
                          << (row.call ? "cut at call " + std::to_string(row.call) + ": " + wideToUtf8(row.cutCall)
                                       : std::string("clean run"))
                          << (row.spoolerAtCut == L"running" ? "" : " (spooler " + wideToUtf8(row.spoolerAtCut) + " at the cut)")
                          << ": "
                          << kindName(f.kind) << ": " << f.detail;
        }
    };

    // The clean run: its calls, its end, what ran before it.
    RunEnd clean;
    std::set<std::wstring> ranBefore;
    {
        Watchdog watchdog(flow.name + " clean", 30);
        auto world = worldFor(flow, nullptr);
        ranBefore = runningServices(world->machine);
        world->machine.faults.startRecording();
        clean = runFlow(flow, std::move(world));
        summary.calls = clean.world->machine.faults.stopRecording().size();
        std::vector<CutFinding> findings;
        checkEnd(flow, clean, ranBefore, findings);
        checkClean(flow, clean, findings);
        report(CutRow{}, findings);
    }
    const std::vector<std::wstring> cleanState = withoutServices(clean.state);
    const std::set<std::wstring> cleanRed(clean.red.begin(), clean.red.end());

    for (std::size_t call = 1; call <= summary.calls; ++call) {
        if (!onlyPoint(call)) continue;
        Watchdog watchdog(flow.name + " cut at " + std::to_string(call), 30);
        CutRow row;
        row.call = call;
        std::string saved;
        {
            auto world = worldFor(flow, nullptr);
            sim::SimPowerCut cut(world->machine, call);
            RunEnd first = runFlow(flow, std::move(world));
            if (!cut.happened()) {
                ADD_FAILURE() << flow.name << ": the run made fewer calls than its clean run (" << call << ")";
                continue;
            }
            row.cutCall = cut.call();
            saved = cut.machineAtCut();
            keepForSimrun(flow, call, saved);
        }
        auto again = worldFor(flow, &saved);
        row.spoolerAtCut = spoolerState(again->machine);
        RunEnd second = runFlow(flow, std::move(again));
        std::vector<CutFinding> findings;
        checkEnd(flow, second, ranBefore, findings);
        for (const auto& line : second.red)
            if (!cleanRed.count(line))
                findings.push_back({CutFinding::LogUntrue, "red line a clean run does not log: " + wideToUtf8(line) +
                                                               "\n" + logOf(second)});
        if (withoutServices(second.state) != cleanState)
            findings.push_back({CutFinding::StateDiffers, difference(cleanState, withoutServices(second.state))});
        report(row, findings);
        ++summary.rows;
    }

    for (const auto& k : known)
        if (about(k, flow.name) && hits[&k] == 0)
            ADD_FAILURE() << flow.name << ": the known failure \"" << k.behaviour
                          << "\" no longer happens: take it off the list of known failures";
    return summary;
}

}  // namespace pos::sweep
