#include "app/use_cases/ports.h"

#include <algorithm>
#include <cwctype>

#include "app/app_context.h"
#include "base/text.h"
#include "ports/network_ports.h"
#include "ports/port_inventory.h"
#include "ports/usb_port_mapping.h"
#include "spooler/spooler_service.h"

namespace pos {

Win32Error readPorts(AppContext& app) {
    Platform& p = app.platform();
    Win32Error e = ListPorts(p.spoolerPorts, {p.deviceSetup, p.registry}, app.ports);
    if (e == err::kSuccess && !app.ports.empty()) return e;
    // A stopped spooler lists no ports: start it and ask again. Asking first
    // spares the service manager's round trips when it runs, as it mostly does.
    if (startSpooler(p.serviceControl, p.clock).ok()) e = ListPorts(p.spoolerPorts, {p.deviceSetup, p.registry}, app.ports);
    return e;
}

bool portExists(AppContext& app, std::wstring_view name) { return PortExists(app.platform().spoolerPorts, name); }

std::wstring matchingPortName(AppContext& app, std::wstring_view given, bool mustBeAttached) {
    for (const PortEntry& port : app.ports)
        if (SamePortName(given, port.name)) return port.name;
    return mustBeAttached ? std::wstring() : SpoolerPortName(app.platform().spoolerPorts, given);
}

std::wstring portNamesLike(AppContext& app, std::wstring_view given, std::size_t most) {
    const auto common = [given](std::wstring_view name) {
        std::size_t n = 0;
        while (n < name.size() && n < given.size() && std::towlower(name[n]) == std::towlower(given[n])) ++n;
        return n;
    };
    std::vector<std::wstring> names;
    if (const auto listed = app.platform().spoolerPorts.enumPorts(); listed.ok())
        for (const auto& port : listed.value) names.push_back(port.name);
    if (names.empty())
        for (const PortEntry& port : app.ports) names.push_back(port.name);
    std::stable_sort(names.begin(), names.end(),
                     [&common](const std::wstring& a, const std::wstring& b) { return common(a) > common(b); });
    std::wstring joined;
    for (std::size_t i = 0; i < names.size() && i < most; ++i) joined += (i ? L", " : L"") + names[i];
    if (names.size() > most) joined += L" \u2026";
    return joined;
}

bool createNetworkPort(AppContext& app, std::wstring_view name, std::wstring_view address, std::uint16_t tcpPort) {
    return AddNetworkPort(app.platform().spoolerPorts, name, address, tcpPort);
}

Result<std::vector<UsbPrinterRecord>> listUsbPrinters(AppContext& app) {
    std::vector<UsbPrinterRecord> printers;
    if (const Win32Error e = ListAttachedUsbPrinters({app.platform().deviceSetup, app.platform().registry}, printers))
        return Result<std::vector<UsbPrinterRecord>>::failure(e, L"SetupDiGetClassDevsW");
    return Result<std::vector<UsbPrinterRecord>>::success(std::move(printers));
}

}  // namespace pos
