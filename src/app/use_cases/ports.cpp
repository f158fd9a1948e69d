#include "app/use_cases/ports.h"

#include "app/app_context.h"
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
