// The ports the command line lists, checks and creates, and the USB
// printers it lists.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "devices/usb_printer_record.h"
#include "platform/spooler_ports.h"

namespace pos {

class AppContext;

// The spooler's ports afresh into the context's `ports`; a spooler that
// lists none (it is stopped) is started once and asked again. 0, or the
// spooler's error when they could not be read.
[[nodiscard]] Win32Error readPorts(AppContext& app);
// The spooler knows the port (a USB port too whose printer is unplugged).
[[nodiscard]] bool portExists(AppContext& app, std::wstring_view name);
// The spooler's own spelling of a port the given name matches as Windows
// matches port names (SamePortName), the
// context's list first, then (unless `mustBeAttached`) every port the
// spooler knows; empty when none does.
[[nodiscard]] std::wstring matchingPortName(AppContext& app, std::wstring_view given, bool mustBeAttached);
// The names of the ports the spooler knows (the context's list when it
// lists none), those most like `given` first (the longest common start,
// case-blind), joined by ", "; at most `most` of them, and " …" when there
// are more.
[[nodiscard]] std::wstring portNamesLike(AppContext& app, std::wstring_view given, std::size_t most);
// The longest name and address a Standard TCP/IP port takes, in characters.
inline constexpr std::size_t kNetworkPortNameChars = PortData1::kPortNameChars;
inline constexpr std::size_t kNetworkPortAddressChars = PortData1::kIpAddressChars;

// A new Standard TCP/IP port; false when the spooler refused it.
[[nodiscard]] bool createNetworkPort(AppContext& app, std::wstring_view name, std::wstring_view address,
                                     std::uint16_t tcpPort);
// The attached USB printers, or the device installer's error when nothing
// could be read (which is not "none attached").
[[nodiscard]] Result<std::vector<UsbPrinterRecord>> listUsbPrinters(AppContext& app);

}  // namespace pos
