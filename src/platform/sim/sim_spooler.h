// The simulated print spooler: printers, drivers per environment, monitors,
// driver packages and the default printer of the machine's SimSpoolerState.
// It answers nothing (1722) while the machine's "Spooler" service is not
// running, and refuses changes (5) without administrator rights.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/spooler.h"
#include "platform/sim/sim_spooler_state.h"

namespace pos::sim {

class SimMachine;

class SimSpooler final : public Spooler {
public:
    explicit SimSpooler(SimMachine& m) : m_(m) {}

    Result<std::vector<PrinterInfo2>> enumPrinters(std::uint32_t flags) override;
    Result<std::vector<DriverInfo8>> enumPrinterDrivers(std::wstring_view environment, std::uint32_t level) override;
    Result<std::wstring> printerDriverDirectory(std::wstring_view environment) override;
    Win32Error addPrinterDriver(const DriverInfo6& driver, std::uint32_t flags) override;
    Win32Error addPrinter(const PrinterInfo2& printer) override;
    Win32Error setDefaultPrinter(std::wstring_view printerName) override;
    Win32Error openPrinter(std::wstring_view printerName, std::uint32_t access,
                           std::unique_ptr<PrinterHandle>& printer) override;
    Win32Error deletePrinterConnection(std::wstring_view printerName) override;
    Win32Error deletePrinterDriver(std::wstring_view environment, std::wstring_view driverName) override;
    Win32Error deletePrinterDriverPackage(std::wstring_view infPath, std::wstring_view environment) override;
    Win32Error installDriverFromPackage(std::wstring_view infPath, std::wstring_view driverName,
                                        std::wstring_view environment) override;
    Win32Error addMonitor(const MonitorInfo2& monitor) override;
    Win32Error deleteMonitor(std::wstring_view environment, std::wstring_view monitorName) override;

private:
    SimMachine& m_;
};

// The environment of the machine's own processor ("Windows x64" on x64).
std::wstring nativeSpoolerEnvironment(const SimMachine& m);
// The environment a call names; an empty name is the calling 32-bit
// process's own, "Windows NT x86". Null for an unknown environment.
SimDriverEnvironment* findEnvironment(SimMachine& m, std::wstring_view name);
// Whether the environment's driver directory holds a file of that name.
// The directory's content lives in the environment record (its file set).
bool driverFileExists(const SimDriverEnvironment& environment, std::wstring_view fileName);
// The path a driver file gets once the spooler has copied it: the
// environment's directory, the driver version's folder and the file name.
std::wstring installedDriverFilePath(const SimDriverEnvironment& environment, std::uint32_t version,
                                     std::wstring_view file);

// The spooler's state as scenario elements, one per line, for the runner's
// dump after a run.
std::vector<std::wstring> describeSpooler(SimMachine& m);

}  // namespace pos::sim
