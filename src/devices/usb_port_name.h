// The spooler port (USB001 ...) the system keeps for a USB printer device.
#pragma once

#include <string>
#include <string_view>

#include "platform/registry.h"

namespace pos {

// The port name kept for a USB printer interface: hashedInstanceId is the USB
// device's instance id with every "\" replaced by "#". True with "USB" and
// the "Port Number" in at least three digits; false when the value is missing
// or 0.
[[nodiscard]] bool LookupUsbPortName(Registry& registry, std::wstring_view hashedInstanceId, std::wstring& portName);

}  // namespace pos
