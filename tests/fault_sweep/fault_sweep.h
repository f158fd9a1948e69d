// The fault sweep: a flow runs once on a fresh simulated machine with every
// platform call recorded, then once more per recorded call with that call,
// and only that one, failing with an error a real system gives for its kind.
// After each run the sweep checks what every flow owes whatever failed: it
// ends (bounded in real time and on the virtual clock), it leaves no handle
// open, no stray or half-written file, no queue without its driver, and the
// spooler running when it ran before. What the flow reports, and how, is the
// flow's own check.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/sim_faults.h"
#include "platform/sim/sim_machine.h"

namespace pos::sweep {

// One injected failure: the recorded call's position, operation and subject,
// and the error it fails with.
struct Injection {
    std::size_t index = 0;
    std::wstring operation;
    std::wstring subject;
    Win32Error error = 0;
    [[nodiscard]] std::string describe() const;
    [[nodiscard]] bool is(const wchar_t* op) const { return operation == op; }
};

// The error a failing call of that operation plausibly gives: access denied
// (5), file not found (2), device not connected (1167), RPC server
// unavailable (1722), time-outs (1460, 121, 1053), or for sockets the
// Winsock error of a refused, reset or timed-out connection.
[[nodiscard]] Win32Error plausibleError(const std::wstring& operation, const std::wstring& subject);

// Which recorded calls get a run of their own. All of them up to `limit`;
// beyond it, the first call of every operation and subject kind, and every
// k-th of the rest from an offset drawn with a fixed seed, so that a run
// of the sweep is the same every time.
struct Sampling {
    std::size_t limit = 300;
    std::uint32_t seed = 17;
};
[[nodiscard]] std::vector<std::size_t> sampledPoints(const std::vector<sim::FaultPoint>& points, const Sampling& sampling);

// A flow as the sweep drives it. `World` holds one run's machine and what
// the flow reports into; the sweep makes a fresh one per run.
template <class World>
struct Flow {
    std::string name;
    // Builds the world and readies the flow (scenario, inventories); not recorded.
    std::function<std::unique_ptr<World>()> make;
    // The flow itself, recorded and failed.
    std::function<void(World&)> run;
    // The flow's own expectations after a run; injection is null for the
    // recording run.
    std::function<void(World&, const Injection*)> check;
    // The machine of a world.
    std::function<sim::SimMachine&(World&)> machine;
    Sampling sampling{};
    // A file the flow may leave after this failure although a good run
    // removes it (a clean-up whose own failure the design leaves silent).
    std::function<bool(const std::wstring& path, const Injection&)> mayRemain;
    // Whether the flow may leave the spooler stopped (and then says so).
    std::function<bool(World&)> spoolerMayStayStopped;
    // Longest virtual time one run may take.
    std::uint32_t virtualLimitMs = 5 * 60 * 1000;
};

struct SweepSummary {
    std::size_t recordedCalls = 0;
    std::size_t injectedRuns = 0;
};

// The files on the machine, path to content.
using FileSnapshot = std::map<std::wstring, std::vector<std::uint8_t>>;
[[nodiscard]] FileSnapshot snapshotFiles(sim::SimMachine& machine);

// The common checks, on the machine right after the flow returned.
[[nodiscard]] bool spoolerRunning(sim::SimMachine& machine);
// Handles open before the flow (a window's own watch, say) are the world's.
struct CommonCheck {
    std::uint64_t firstFlowHandle = 0;
    bool spoolerMustRun = false;
    const FileSnapshot* before = nullptr;
    const FileSnapshot* recordedAfter = nullptr;  // null on the recording run
    std::function<bool(const std::wstring& path)> mayRemain;
};
void checkCommon(sim::SimMachine& machine, const CommonCheck& check);
[[nodiscard]] std::uint64_t nextHandleId(sim::SimMachine& machine);

// Ends the program when a run takes longer than limitSeconds of real time:
// a hung flow can't be stopped, and a sweep that waits forever tells nothing.
class Watchdog {
public:
    Watchdog(std::string what, int limitSeconds);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    struct State;
    std::shared_ptr<State> state_;
};

void printSummary(const std::string& flow, const SweepSummary& summary);
// With SWEEP_LIST set in the environment: the recorded calls, one a line
// (of an injected run too, when SWEEP_ONLY names its index).
void printPoints(const std::vector<sim::FaultPoint>& points, const Injection* injection);
// With SWEEP_ONLY=<index> in the environment, only that injection runs.
[[nodiscard]] bool onlyPoint(std::size_t index);

// The rule that fails exactly the recorded call at `index`: the calls of the
// same operation (and subject, when it has one) before it are let through.
[[nodiscard]] sim::FaultRule ruleFor(const std::vector<sim::FaultPoint>& points, const Injection& injection);

template <class World>
SweepSummary runSweep(const Flow<World>& flow) {
    SweepSummary summary;
    std::vector<sim::FaultPoint> points;
    FileSnapshot recordedAfter;
    auto oneRun = [&](const Injection* injection) {
        Watchdog watchdog(flow.name + (injection ? ": " + injection->describe() : " recording"), 30);
        std::unique_ptr<World> world = flow.make();
        sim::SimMachine& m = flow.machine(*world);
        const bool spoolerBefore = spoolerRunning(m);
        const FileSnapshot before = snapshotFiles(m);
        const std::uint32_t startTick = m.clock.tick;
        const std::uint64_t firstHandle = nextHandleId(m);
        if (injection) m.faults.add(ruleFor(points, *injection));
        m.faults.startRecording();
        flow.run(*world);
        if (!injection) {
            points = m.faults.stopRecording();
            recordedAfter = snapshotFiles(m);
        } else {
            printPoints(m.faults.stopRecording(), injection);
        }
        EXPECT_LE(m.clock.tick - startTick, flow.virtualLimitMs) << "virtual time of one run";
        CommonCheck common;
        common.firstFlowHandle = firstHandle;
        common.spoolerMustRun = spoolerBefore && !(flow.spoolerMayStayStopped && flow.spoolerMayStayStopped(*world));
        common.before = &before;
        common.recordedAfter = injection ? &recordedAfter : nullptr;
        if (injection && flow.mayRemain)
            common.mayRemain = [&](const std::wstring& path) { return flow.mayRemain(path, *injection); };
        checkCommon(m, common);
        flow.check(*world, injection);
    };
    {
        SCOPED_TRACE(flow.name + ": recording run");
        oneRun(nullptr);
    }
    summary.recordedCalls = points.size();
    printPoints(points, nullptr);
    for (const std::size_t index : sampledPoints(points, flow.sampling)) {
        if (!onlyPoint(index)) continue;
        const Injection injection{index, points[index].operation, points[index].subject,
                                  plausibleError(points[index].operation, points[index].subject)};
        SCOPED_TRACE(flow.name + ": " + injection.describe());
        oneRun(&injection);
        ++summary.injectedRuns;
    }
    printSummary(flow.name, summary);
    return summary;
}

}  // namespace pos::sweep
