// State of the simulated machine's DeviceIo service, filled by the scenario's
// <ports> section: the devices raw output can open (USB printer interfaces,
// parallel and serial ports) and the serial ports' default configurations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device_io.h"
#include "platform/win32_error.h"

namespace pos::sim {

// One device as CreateFileW finds it by path.
struct SimRawDevice {
    std::wstring path;                      // exact, case-blind: "\\.\COM3", "LPT1:", "\\?\usb#vid_..."
    Win32Error openError = err::kSuccess;   // refuses to open with this error
    bool stall = false;                     // takes nothing: every write stays pending until cancelled
    std::optional<std::uint32_t> takeAtMost;  // takes only this many bytes of a write
    std::vector<std::uint8_t> received;     // every byte taken, in order
    std::optional<SerialConfig> appliedConfig;  // last serial configuration accepted
    int opens = 0;
    int writes = 0;
    int cancelledWrites = 0;
};

// A serial port's default configuration, as GetDefaultCommConfigW reads it.
struct SimSerialDefault {
    std::wstring name;                      // "COM3": no prefix, no colon
    SerialConfig config;
};

struct SimDeviceIoState {
    std::vector<SimRawDevice> devices;
    std::vector<SimSerialDefault> serialDefaults;
    std::vector<std::wstring> openedPaths;      // every path CreateFileW was asked for
    std::vector<std::wstring> configQueries;    // every name GetDefaultCommConfigW was asked for
    std::vector<std::uint32_t> waitLimits;      // the wait limit of every write, in order

    // The device at a path (case-blind); null when absent.
    SimRawDevice* find(const std::wstring& path);
};

}  // namespace pos::sim
