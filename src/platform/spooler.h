// The print spooler (winspool): printers, drivers, monitors, the driver
// directory and the default printer, on the local spooler. Ports have an
// interface of their own (spooler_ports.h).
//
// Calls return typed records or the Win32 error the spooler reported (its
// last error right after the failing call). The Windows implementation owns
// the two-call forms, buffer sizes and struct layouts.
//
// Environments: an empty environment lets the spooler use the caller's own,
// which for this 32-bit program is "Windows NT x86" even on a 64-bit system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_error.h"

namespace pos {

namespace spool {
// EnumPrintersW flags.
inline constexpr std::uint32_t kEnumLocal = 0x2;
inline constexpr std::uint32_t kEnumConnections = 0x4;
inline constexpr std::uint32_t kEnumNetwork = 0x40;
// OpenPrinterW access rights.
inline constexpr std::uint32_t kPrinterAccessAdminister = 0x4;
inline constexpr std::uint32_t kPrinterAccessUse = 0x8;
inline constexpr std::uint32_t kPrinterAllAccess = 0xF000C;
// AddPrinterDriverExW flags.
inline constexpr std::uint32_t kApdStrictUpgrade = 0x1;
inline constexpr std::uint32_t kApdStrictDowngrade = 0x2;
inline constexpr std::uint32_t kApdCopyAllFiles = 0x4;
inline constexpr std::uint32_t kApdCopyNewFiles = 0x8;
// PRINTER_INFO_2 Attributes.
inline constexpr std::uint32_t kAttributeDefault = 0x4;
inline constexpr std::uint32_t kAttributeShared = 0x8;
inline constexpr std::uint32_t kAttributeNetwork = 0x10;
inline constexpr std::uint32_t kAttributeLocal = 0x40;
// The spooler's errors are in platform/win32_error.h.
}  // namespace spool

// PRINTER_INFO_2. The device mode and the security descriptor travel as
// their bytes (empty: none), so a record read with GetPrinterW can be
// written back with SetPrinterW unchanged apart from what the caller edits.
struct PrinterInfo2 {
    std::wstring serverName;
    std::wstring printerName;
    std::wstring shareName;
    std::wstring portName;
    std::wstring driverName;
    std::wstring comment;
    std::wstring location;
    std::vector<std::uint8_t> devMode;
    std::wstring sepFile;
    std::wstring printProcessor;
    std::wstring dataType;
    std::wstring parameters;
    std::vector<std::uint8_t> securityDescriptor;
    std::uint32_t attributes = 0;
    std::uint32_t priority = 0;
    std::uint32_t defaultPriority = 0;
    std::uint32_t startTime = 0;
    std::uint32_t untilTime = 0;
    std::uint32_t status = 0;
    std::uint32_t jobs = 0;
    std::uint32_t averagePpm = 0;
};

// DRIVER_INFO_6. A string that the record leaves null is empty here, except
// monitorName, which the spooler distinguishes: nullMonitorName passes null.
struct DriverInfo6 {
    std::uint32_t version = 0;  // cVersion
    std::wstring name;
    std::wstring environment;   // empty: the caller's environment
    std::wstring driverPath;
    std::wstring dataFile;
    std::wstring configFile;
    std::wstring helpFile;
    std::vector<std::wstring> dependentFiles;  // the multi-string, one entry per name
    std::wstring monitorName;
    bool nullMonitorName = false;
    std::wstring defaultDataType;
    std::vector<std::wstring> previousNames;
    std::uint64_t driverDate = 0;     // FILETIME
    std::uint64_t driverVersion = 0;  // dwlDriverVersion
    std::wstring mfgName;
    std::wstring oemUrl;
    std::wstring hardwareId;
    std::wstring provider;
};

// DRIVER_INFO_8: the level-6 fields and the driver-store ones. Enumerations
// fill what their level carries: level 1 the name only, level 6 the
// DRIVER_INFO_6 fields, level 8 everything.
struct DriverInfo8 : DriverInfo6 {
    std::wstring printProcessor;
    std::wstring vendorSetup;
    std::vector<std::wstring> colorProfiles;
    std::wstring infPath;
    std::uint32_t printerDriverAttributes = 0;
    std::vector<std::wstring> coreDriverDependencies;
    std::uint64_t minInboxDriverVerDate = 0;
    std::uint64_t minInboxDriverVerVersion = 0;
};

// MONITOR_INFO_2.
struct MonitorInfo2 {
    std::wstring name;
    std::wstring environment;  // empty: none
    std::wstring dllName;
};

// An open printer; ClosePrinter happens when the object goes.
class PrinterHandle {
public:
    virtual ~PrinterHandle() = default;
    // GetPrinterW level 2.
    virtual Result<PrinterInfo2> getInfo2() = 0;
    // SetPrinterW level 2, command 0.
    [[nodiscard]] virtual Win32Error setInfo2(const PrinterInfo2& info) = 0;
    // DeletePrinter.
    [[nodiscard]] virtual Win32Error deletePrinter() = 0;
};

class Spooler {
public:
    virtual ~Spooler() = default;

    // EnumPrintersW level 2 with no name. "EnumPrinters function" allows
    // PRINTER_ENUM_NETWORK (and _REMOTE) only at level 1: the spooler
    // refuses them here.
    virtual Result<std::vector<PrinterInfo2>> enumPrinters(std::uint32_t flags) = 0;
    // EnumPrinterDriversW at level 1, 6 or 8.
    virtual Result<std::vector<DriverInfo8>> enumPrinterDrivers(std::wstring_view environment,
                                                                std::uint32_t level) = 0;
    // GetPrinterDriverDirectoryW level 1: the folder, without a trailing backslash.
    virtual Result<std::wstring> printerDriverDirectory(std::wstring_view environment) = 0;
    // AddPrinterDriverExW level 6.
    [[nodiscard]] virtual Win32Error addPrinterDriver(const DriverInfo6& driver, std::uint32_t flags) = 0;
    // AddPrinterW level 2; the new printer's handle is closed at once.
    [[nodiscard]] virtual Win32Error addPrinter(const PrinterInfo2& printer) = 0;
    // SetDefaultPrinterW, looked up by its name in winspool.drv (the
    // documented export; its ordinal is no contract). 127 when missing.
    [[nodiscard]] virtual Win32Error setDefaultPrinter(std::wstring_view printerName) = 0;
    // OpenPrinterW with no data type and no device mode.
    [[nodiscard]] virtual Win32Error openPrinter(std::wstring_view printerName, std::uint32_t access,
                                                 std::unique_ptr<PrinterHandle>& printer) = 0;
    // DeletePrinterConnectionW: removes this user's connection to another
    // machine's shared queue ("\\server\queue"); the queue on the server
    // stays. DeletePrinter through an open connection would delete that
    // queue on the server instead.
    [[nodiscard]] virtual Win32Error deletePrinterConnection(std::wstring_view printerName) = 0;
    // DeletePrinterDriverW.
    [[nodiscard]] virtual Win32Error deletePrinterDriver(std::wstring_view environment,
                                                         std::wstring_view driverName) = 0;
    // DeletePrinterDriverPackageW, looked up by name in winspool.drv at run
    // time: 127 when the library or the function is missing.
    [[nodiscard]] virtual Win32Error deletePrinterDriverPackage(std::wstring_view infPath,
                                                                std::wstring_view environment) = 0;
    // InstallPrinterDriverFromPackageW, looked up by name in winspool.drv at
    // run time (127 when missing): installs a driver that the driver store
    // holds. `infPath` is the INF's driver-store path; empty passes null,
    // which names the INF files that ship with Windows (the "Generic /
    // Text Only" driver's ntprint.inf).
    [[nodiscard]] virtual Win32Error installDriverFromPackage(std::wstring_view infPath, std::wstring_view driverName,
                                                              std::wstring_view environment) = 0;
    // AddMonitorW level 2. Without an environment the spooler takes the
    // caller's, "Windows NT x86" for this program, and a 64-bit system
    // refuses it ("AddMonitor function"): name the native one.
    [[nodiscard]] virtual Win32Error addMonitor(const MonitorInfo2& monitor) = 0;
    // DeleteMonitorW.
    [[nodiscard]] virtual Win32Error deleteMonitor(std::wstring_view environment, std::wstring_view monitorName) = 0;
};

}  // namespace pos
