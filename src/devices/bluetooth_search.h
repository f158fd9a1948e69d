// Finding Bluetooth printers: the adapter check, the search and its filter,
// and the search state the search popup reads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "base/job_runner.h"
#include "platform/bluetooth.h"

namespace pos {

// The state of the search popup's searches. The list is written only by the
// worker of the newest search, under the mutex, once that search is done;
// an older search that ends late leaves it alone.
struct BluetoothDiscovery {
    std::mutex mutex;
    std::vector<BluetoothDeviceInfo> discoveredBluetoothDevices;
    // Set while a search runs; the popup clears it when the search's
    // completion arrives and when it closes, so a late search notifies nobody.
    std::atomic<bool> searchRunning{false};
    std::atomic<std::uint64_t> generation{0};

    [[nodiscard]] std::vector<BluetoothDeviceInfo> devices();
};

// True when the system has a Bluetooth radio.
[[nodiscard]] bool HasBluetoothAdapter(Bluetooth& bluetooth);

// A named device whose class of device is exactly one a printer announces.
[[nodiscard]] bool IsBluetoothPrinter(const BluetoothDeviceInfo& device) noexcept;

// One search over all radios (an inquiry of 7 x 1.28 s, every kind of
// device): the printers found, in the order the system gave them. Failures
// yield what was found so far.
[[nodiscard]] std::vector<BluetoothDeviceInfo> SearchBluetoothPrinters(Bluetooth& bluetooth);

// Claims the search state for a new search: nothing while one runs;
// otherwise the list is emptied, searchRunning set, and the new search's
// generation returned.
[[nodiscard]] std::optional<std::uint64_t> BeginBluetoothSearch(BluetoothDiscovery& discovery);

// The search worker's body: searches, publishes the printers when this is
// still the newest search and then, while searchRunning is set and no stop
// was asked (the popup has gone), calls onFinished (the popup's completion
// message).
void RunBluetoothSearch(Bluetooth& bluetooth, BluetoothDiscovery& discovery, std::uint64_t generation,
                        const std::function<void()>& onFinished, const StopToken& stop = {});

// Begins a search and runs it on a job of `jobs`; kNoJob (nothing started)
// while a search runs or when no thread could be started. bluetooth and
// discovery must outlive the runner's jobs.
[[nodiscard]] JobRunner::JobId StartBluetoothSearch(JobRunner& jobs, Bluetooth& bluetooth,
                                                    BluetoothDiscovery& discovery, std::function<void()> onFinished);

}  // namespace pos
