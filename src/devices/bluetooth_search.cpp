#include "devices/bluetooth_search.h"

#include <utility>

#include "base/device_text.h"
#include "devices/bluetooth_settings.h"

namespace pos {

std::vector<BluetoothDeviceInfo> BluetoothDiscovery::devices() {
    std::lock_guard lock(mutex);
    return discoveredBluetoothDevices;
}

bool HasBluetoothAdapter(Bluetooth& bluetooth) { return bluetooth.findFirstRadio() == err::kSuccess; }

bool IsBluetoothPrinter(const BluetoothDeviceInfo& device) noexcept {
    return !device.name.empty() &&
           (device.classOfDevice == kPrinterClassOfDevice || device.classOfDevice == kAlternatePrinterClassOfDevice);
}

std::vector<BluetoothDeviceInfo> SearchBluetoothPrinters(Bluetooth& bluetooth) {
    BluetoothSearchParams params;
    params.returnAuthenticated = true;
    params.returnRemembered = true;
    params.returnUnknown = true;
    params.returnConnected = true;
    params.issueInquiry = true;
    params.timeoutMultiplier = kSearchInquiryMultiplier;

    std::vector<BluetoothDeviceInfo> printers;
    BluetoothDeviceInfo device;
    std::unique_ptr<BluetoothDeviceFind> find;
    if (bluetooth.findFirstDevice(params, device, find) != err::kSuccess || !find) return printers;
    do {
        // The name the device announces is shown in the search's list.
        device.name = deviceText(device.name);
        if (IsBluetoothPrinter(device)) printers.push_back(device);
    } while (find->next(device));
    return printers;
}

std::optional<std::uint64_t> BeginBluetoothSearch(BluetoothDiscovery& discovery) {
    if (discovery.searchRunning.exchange(true)) return std::nullopt;
    std::lock_guard lock(discovery.mutex);
    discovery.discoveredBluetoothDevices.clear();
    return ++discovery.generation;
}

void RunBluetoothSearch(Bluetooth& bluetooth, BluetoothDiscovery& discovery, std::uint64_t generation,
                        const std::function<void()>& onFinished, const StopToken& stop) {
    std::vector<BluetoothDeviceInfo> printers = SearchBluetoothPrinters(bluetooth);
    {
        std::lock_guard lock(discovery.mutex);
        if (discovery.generation != generation) return;
        discovery.discoveredBluetoothDevices = std::move(printers);
    }
    if (discovery.searchRunning && !stop.stopRequested() && onFinished) onFinished();
}

JobRunner::JobId StartBluetoothSearch(JobRunner& jobs, Bluetooth& bluetooth, BluetoothDiscovery& discovery,
                                      std::function<void()> onFinished) {
    const auto generation = BeginBluetoothSearch(discovery);
    if (!generation) return JobRunner::kNoJob;
    const JobRunner::JobId id =
        jobs.start([&bluetooth, &discovery, g = *generation, done = std::move(onFinished)](const StopToken& stop) {
            RunBluetoothSearch(bluetooth, discovery, g, done, stop);
        });
    if (id == JobRunner::kNoJob) discovery.searchRunning = false;
    return id;
}

}  // namespace pos
