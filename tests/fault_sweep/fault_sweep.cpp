/*
 * Holds the helpers that runSweep uses to pick which recorded calls to fail, build a rule that
 * fails exactly one of them, choose its error, and check every run. The snapshot and spooler
 * queries read the machine under machine.mutex. checkCommon compares the files after a run with
 * the snapshot taken before it and, on injected runs, with the files the recording run left.
 * nextHandleId has to be taken before the flow starts, so that handles opened earlier are not
 * counted against the flow. Watchdog shares its State with a detached thread, which can end the
 * process.
 */
#include "fault_sweep.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "base/text.h"
#include "platform/sim/sim_service_control.h"

namespace pos::sweep {

std::string Injection::describe() const {
    // Yields text such as "call 12 ReadFile [C:\a.txt] fails with 5"; the bracketed part is
    // dropped when subject is empty.
    return "call " + std::to_string(index) + " " + wideToUtf8(operation) + (subject.empty() ? "" : " [" + wideToUtf8(subject) + "]") +
           " fails with " + std::to_string(error);
}

Win32Error plausibleError(const std::wstring& op, const std::wstring& subject) {
    struct ByName {
        const wchar_t* operation;
        Win32Error error;
    };
    // The spooler's calls go over RPC to the spooler service; a service that
    // went away answers 1722 to each of them.
    static const ByName kErrors[] = {
        {L"RegOpenKeyExW", 5}, {L"RegQueryValueExW", 2},
        {L"CreateDirectoryW", 5}, {L"NtCreateFile", 5}, {L"ReadFile", 5}, {L"MoveFileExW", 5},
        {L"DeleteFileW", 5}, {L"RemoveDirectoryW", 5}, {L"FindFirstFileW", 2}, {L"GetFileAttributesW", 2},
        {L"GetSystemDirectoryW", 5}, {L"SHGetSpecialFolderPathW", 2}, {L"Wow64DisableWow64FsRedirection", 5},
        {L"GetKernelObjectSecurity", 5},
        {L"OpenSCManagerW", 5}, {L"OpenServiceW", 5}, {L"QueryServiceStatusEx", 5},
        {L"ControlService", 1053}, {L"StartServiceW", 1053}, {L"EnumDependentServicesW", 5},
        {L"NotifyServiceStatusChangeW", 5},
        {L"SetupDiGetClassDevsW", 5}, {L"SetupDiGetDeviceInterfaceDetailW", 1167},
        {L"SetupDiGetDeviceRegistryPropertyW", 1167}, {L"SetupDiGetDeviceInstanceIdW", 1167},
        {L"SetupDiOpenDevRegKey", 2}, {L"CM_Get_Device_IDW", 1167}, {L"SetupDiCreateDeviceInfoList", 5},
        {L"UpdateDriverForPlugAndPlayDevicesW", 1460},
        {L"IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION", 121},
        {L"SetCommState", 1167}, {L"SetCommTimeouts", 1167}, {L"GetDefaultCommConfigW", 2},
        {L"BluetoothFindFirstRadio", 1167}, {L"BluetoothFindFirstDevice", 1460},
        {L"BluetoothAuthenticateDevice", 1460}, {L"BluetoothSetServiceState", 1167},
        {L"ShellExecuteExW", 2}, {L"WaitForSingleObject", 5}, {L"LoadResource", 2},
        {L"WSAStartup", 10091}, {L"socket", 10050}, {L"setsockopt", 10022}, {L"ioctlsocket", 10022},
        {L"connect", 10061}, {L"select", 10060}, {L"send", 10054}, {L"shutdown", 10054}, {L"recv", 10060},
    };
    // An exact operation name in the table wins; the subject is looked at only for operations not
    // listed there.
    for (const auto& e : kErrors) {
        if (op == e.operation) return e.error;
    }
    // A device (a USB printer interface, a hub, a COM or LPT port) that went
    // away; a file that may not be touched.
    const bool device = subject.rfind(L"\\\\", 0) == 0 || subject.rfind(L"LPT", 0) == 0 || subject.rfind(L"COM", 0) == 0;
    // A subject that starts with two backslashes, "LPT" or "COM" counts as a device: CreateFileW
    // on "COM3" gives 1167, and on "C:\x.txt" gives 5.
    if (op == L"CreateFileW" || op == L"WriteFile") return device ? 1167 : 5;
    if (op.rfind(L"IOCTL_USB_", 0) == 0) return 1167;
    // Any operation that is not matched above falls through to 1722.
    return 1722;  // winspool: EnumPrintersW, AddPrinterDriverExW, XcvDataW...
}

// Worked case with limit 300 and 500 calls that are not already failed, covering 40 operations:
// the 40 first calls are kept, room is 260, step is ceil(500/260)=2, and every second call from
// offset 0 or 1 is added. The indices refer to points, not to all.
std::vector<std::size_t> sampledPoints(const std::vector<sim::FaultPoint>& points, const Sampling& sampling) {
    // A call that the scenario itself fails already is not failed again.
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].failedWith == 0) all.push_back(i);
    }
    if (all.size() <= sampling.limit) return all;
    std::set<std::size_t> chosen;
    std::set<std::wstring> seen;
    for (const std::size_t i : all) {
        // Only the operation counts as "first seen" here; the subject is ignored.
        if (seen.insert(points[i].operation).second) chosen.insert(i);
    }
    // When the first calls already fill the limit, room is 1, so step becomes all.size() and only
    // one more call is added.
    const std::size_t room = sampling.limit > chosen.size() ? sampling.limit - chosen.size() : 1;
    const std::size_t step = std::max<std::size_t>(1, (all.size() + room - 1) / room);
    std::mt19937 random(sampling.seed);
    // The fixed seed makes the offset, and so the whole sample, the same in every sweep.
    for (std::size_t k = random() % step; k < all.size(); k += step) chosen.insert(all[k]);
    // The set removes duplicates between the first calls and the stepped ones and returns the
    // indices in ascending order.
    return {chosen.begin(), chosen.end()};
}

sim::FaultRule ruleFor(const std::vector<sim::FaultPoint>& points, const Injection& injection) {
    int skip = 0;
    // Example: an injection at index 7 whose matching calls sit at 2 and 5 gets skip 2, so the
    // third such call is the one that fails.
    for (std::size_t i = 0; i < injection.index && i < points.size(); ++i) {
        // Calls that a rule of the scenario failed never reach this rule.
        if (points[i].operation == injection.operation && points[i].failedWith == 0 &&
            (injection.subject.empty() || equalsNoCase(points[i].subject, injection.subject)))
            ++skip;
    }
    // skip is the number of earlier matching calls the rule passes over before it fails one.
    return sim::FaultRule{injection.operation, injection.subject, injection.error, 1, skip};
}

FileSnapshot snapshotFiles(sim::SimMachine& machine) {
    std::lock_guard lock(machine.mutex);
    FileSnapshot out;
    for (const auto& [key, node] : machine.files.nodes) {
        // Directories are left out; only file contents are compared.
        if (!node.directory) out.emplace(key, node.bytes);
    }
    return out;
}

bool spoolerRunning(sim::SimMachine& machine) {
    std::lock_guard lock(machine.mutex);
    for (auto& s : machine.services.services) {
        // Reports the state at the current tick, so a spooler that is still starting does not
        // count as running.
        if (equalsNoCase(s.name, L"Spooler")) return sim::serviceStatus(s, machine.clock.tick).currentState == svc::kRunning;
    }
    return false;
}

namespace {

// The spooler as it will be once a start or stop that is under way ends.
std::uint32_t settledSpoolerState(sim::SimMachine& machine) {
    std::lock_guard lock(machine.mutex);
    for (auto& s : machine.services.services) {
        // Evaluates the status 120000 ticks ahead, so a start or stop that is still pending reads
        // as its final state.
        if (equalsNoCase(s.name, L"Spooler")) return sim::serviceStatus(s, machine.clock.tick + 120000).currentState;
    }
    return 0;
}

}  // namespace

std::uint64_t nextHandleId(sim::SimMachine& machine) {
    // A handle counted now takes the next id; it is closed again at once.
    const std::uint64_t id = machine.handles.opened(L"probe", L"sweep");
    machine.handles.closed(id);
    // This relies on the handle ids going up by one for each handle that is opened.
    return id + 1;
}

void checkCommon(sim::SimMachine& machine, const CommonCheck& check) {
    for (const auto& h : machine.handles.stillOpen()) {
        // Handles with lower ids were opened by make() before the flow and belong to the world.
        if (h.id < check.firstFlowHandle) continue;
        ADD_FAILURE() << "left open: " << wideToUtf8(h.kind) << " from " << wideToUtf8(h.opener);
    }

    // Every file is as it was before the run or as the run without a
    // failure left it: nothing half-written, no temporary left over.
    if (check.recordedAfter) {
        const FileSnapshot& before = *check.before;
        // Only files that exist now are examined, so a file the run deleted passes this check.
        for (const auto& [path, bytes] : snapshotFiles(machine)) {
            const auto was = before.find(path);
            const auto good = check.recordedAfter->find(path);
            const bool asBefore = was != before.end() && was->second == bytes;
            const bool asGood = good != check.recordedAfter->end() && good->second == bytes;
            // mayRemain is asked only about files that match neither snapshot.
            if (!asBefore && !asGood && check.mayRemain && check.mayRemain(path)) continue;
            EXPECT_TRUE(asBefore || asGood) << "file neither as before nor as a good run leaves it: " << wideToUtf8(path)
                                            << " (" << bytes.size() << " bytes)";
        }
    }

    {
        std::lock_guard lock(machine.mutex);
        for (const auto& p : machine.spooler.printers) {
            // Each queue's driver name has to match an installed driver, ignoring case.
            const bool hasDriver = std::any_of(machine.spooler.drivers.begin(), machine.spooler.drivers.end(),
                                               [&](const DriverInfo8& d) { return equalsNoCase(d.name, p.driverName); });
            EXPECT_TRUE(hasDriver) << "queue " << wideToUtf8(p.printerName) << " has no driver " << wideToUtf8(p.driverName);
        }
    }
    if (check.spoolerMustRun) {
        // The settled state is used so that a restart still under way counts as running.
        EXPECT_EQ(settledSpoolerState(machine), svc::kRunning) << "the spooler ran before the flow";
    }
}

struct Watchdog::State {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
};

Watchdog::Watchdog(std::string what, int limitSeconds) : state_(std::make_shared<State>()) {
    // The thread holds its own copy of the shared State, so it stays valid after the Watchdog is
    // destroyed. The predicate covers a finish that comes before the wait.
    std::thread([state = state_, what = std::move(what), limitSeconds] {
        std::unique_lock lock(state->mutex);
        if (!state->done.wait_for(lock, std::chrono::seconds(limitSeconds), [&] { return state->finished; })) {
            std::fprintf(stderr, "HUNG: %s did not end within %d s\n", what.c_str(), limitSeconds);
            std::fflush(stderr);
            // _Exit ends the process without running destructors or atexit handlers, so a hung
            // flow cannot block the exit.
            std::_Exit(3);
        }
    }).detach();
}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(state_->mutex);
        // Setting the flag under the lock before notifying means the thread cannot miss the
        // finish.
        state_->finished = true;
    }
    state_->done.notify_all();
}

void printSummary(const std::string& flow, const SweepSummary& summary) {
    std::printf("[ sweep    ] %s: %zu calls recorded, %zu injection runs\n", flow.c_str(), summary.recordedCalls,
                summary.injectedRuns);
    std::fflush(stdout);
}

void printPoints(const std::vector<sim::FaultPoint>& points, const Injection* injection) {
    // The listing needs SWEEP_LIST; for an injected run it also needs SWEEP_ONLY.
    if (!std::getenv("SWEEP_LIST") || (injection && !std::getenv("SWEEP_ONLY"))) return;
    if (injection) std::printf("[ injected ] %s\n", injection->describe().c_str());
    for (std::size_t i = 0; i < points.size(); ++i)
        std::printf("[ call %3zu ] %s %s\n", i, wideToUtf8(points[i].operation).c_str(), wideToUtf8(points[i].subject).c_str());
}

bool onlyPoint(std::size_t index) {
    const char* only = std::getenv("SWEEP_ONLY");
    // With SWEEP_ONLY unset, every index runs. A value that is not a number parses as 0, so only
    // index 0 runs.
    return !only || std::strtoul(only, nullptr, 10) == index;
}

}  // namespace pos::sweep
