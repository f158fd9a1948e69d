// The ports the wizard offers: the spooler's ports, filtered and classified
// (attached USB printers, TCP/IP network ports, parallel and serial ports).
#pragma once

#include <string_view>
#include <vector>

#include "devices/usb_printer_record.h"
#include "devices/usb_services.h"
#include "platform/spooler_ports.h"
#include "ports/port_entry.h"

namespace pos {

// Clears the list and refills it from the local spooler, in its enumeration
// order. A USB port is listed only with a printer attached to it now. 0, or
// the spooler's error when its ports could not be read (the list is empty).
Win32Error ListPorts(SpoolerPorts& ports, const UsbServices& usb, std::vector<PortEntry>& list);

// The same with the attached USB printers already read (ListAttachedUsbPrinters):
// only the spooler is asked, no device.
Win32Error ListPorts(SpoolerPorts& ports, const std::vector<UsbPrinterRecord>& attached, std::vector<PortEntry>& list);

// True when the local spooler has a port of exactly this name (case-sensitive).
[[nodiscard]] bool PortExists(SpoolerPorts& ports, std::wstring_view name);

// Port names as Windows matches them: without regard to case, and a name
// given without its colon ("COM1", "lpt1") is the one with it.
[[nodiscard]] bool SamePortName(std::wstring_view given, std::wstring_view listed) noexcept;
// The spooler's own spelling of the port `given` names; empty when none
// does or the ports could not be read.
[[nodiscard]] std::wstring SpoolerPortName(SpoolerPorts& ports, std::wstring_view given);

}  // namespace pos
