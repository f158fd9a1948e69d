// The real print spooler (winspool) behind the Spooler interface. It owns
// the two-call forms and the struct layouts; the set-default export
// (by its name) and DeletePrinterDriverPackageW are looked up at run time.
#pragma once

#include "platform/spooler.h"

namespace pos::win32 {

class Win32Spooler final : public Spooler {
public:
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
};

}  // namespace pos::win32
