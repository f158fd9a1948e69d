// Which USB printer is attached to which spooler port (USB001 ...): the list
// of attached USB printers, and the registry lookup that turns a USB printer
// device into its port name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "devices/usb_printer_record.h"
#include "platform/platform.h"

namespace pos {

// Clears the list and fills it with the USB walk's records; only when the
// walk finds none, with one record per USB printer interface (port name from
// the registry, device path = the printer interface path, ids 0).
void ListAttachedUsbPrinters(Platform& platform, std::vector<UsbPrinterRecord>& records);

// The port name kept for a USB printer interface: hashedInstanceId is the USB
// device's instance id with every "\" replaced by "#". True with "USB" and
// the "Port Number" in at least three digits; false when the value is missing
// or 0.
[[nodiscard]] bool LookupUsbPortName(Platform& platform, std::wstring_view hashedInstanceId, std::wstring& portName);

}  // namespace pos
