/*
 * Converts between winspool's PRINTER_INFO_2W and DRIVER_INFO_* structs and the platform's
 * PrinterInfo2, DriverInfo6 and DriverInfo8 records. Reading copies out every string,
 * multi-string, DEVMODE and security descriptor, so the records do not depend on the spooler's
 * buffer; null strings become empty. Writing goes the other way: orNull turns empty strings back
 * into null. The resulting struct points into the caller's record and into the devMode and
 * securityDescriptor vectors, which must stay alive and unchanged while the struct is in use.
 */
#include "platform/win32/win32_spooler_records.h"

namespace pos::win32 {
namespace {

std::uint64_t fromFileTime(const FILETIME& t) {
    // The high part is shifted above the low part: high 1, low 2 gives 0x100000002.
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

void fromDriverInfo6(const DRIVER_INFO_6W& d, DriverInfo6& out) {
    out.version = d.cVersion;
    out.name = fromField(d.pName);
    out.environment = fromField(d.pEnvironment);
    out.driverPath = fromField(d.pDriverPath);
    out.dataFile = fromField(d.pDataFile);
    out.configFile = fromField(d.pConfigFile);
    out.helpFile = fromField(d.pHelpFile);
    out.dependentFiles = fromMultiString(d.pDependentFiles);
    out.monitorName = fromField(d.pMonitorName);
    // The null case is recorded separately because fromField maps null and empty to the same empty
    // string.
    out.nullMonitorName = d.pMonitorName == nullptr;
    out.defaultDataType = fromField(d.pDefaultDataType);
    out.previousNames = fromMultiString(d.pszzPreviousNames);
    out.driverDate = fromFileTime(d.ftDriverDate);
    out.driverVersion = d.dwlDriverVersion;
    out.mfgName = fromField(d.pszMfgName);
    out.oemUrl = fromField(d.pszOEMUrl);
    out.hardwareId = fromField(d.pszHardwareID);
    out.provider = fromField(d.pszProvider);
}

}  // namespace

std::wstring fromField(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

std::vector<std::wstring> fromMultiString(const wchar_t* list) {
    std::vector<std::wstring> out;
    if (!list) return out;
    // For L"a\0bc\0\0": "a" is read, the pointer moves 2 to "bc", then moves 3 to the final zero,
    // and the loop stops with {"a","bc"}.
    while (*list) {
        out.emplace_back(list);
        list += out.back().size() + 1;
    }
    return out;
}

std::vector<wchar_t> toMultiString(const std::vector<std::wstring>& items) {
    std::vector<wchar_t> out;
    for (const auto& item : items) {
        out.insert(out.end(), item.begin(), item.end());
        out.push_back(L'\0');
    }
    out.push_back(L'\0');
    // An empty list still yields two zeros; a single item "a" yields a, 0, 0.
    if (out.size() == 1) out.push_back(L'\0');
    return out;
}

// The returned pointer addresses text's own storage and is valid only while text lives unchanged.
const wchar_t* orNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

PrinterInfo2 fromPrinterInfo2(const PRINTER_INFO_2W& p) {
    PrinterInfo2 out;
    out.serverName = fromField(p.pServerName);
    out.printerName = fromField(p.pPrinterName);
    out.shareName = fromField(p.pShareName);
    out.portName = fromField(p.pPortName);
    out.driverName = fromField(p.pDriverName);
    out.comment = fromField(p.pComment);
    out.location = fromField(p.pLocation);
    if (p.pDevMode) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(p.pDevMode);
        // The copy spans the public DEVMODE (dmSize) plus the driver's private bytes that follow
        // it (dmDriverExtra).
        out.devMode.assign(bytes, bytes + p.pDevMode->dmSize + p.pDevMode->dmDriverExtra);
    }
    out.sepFile = fromField(p.pSepFile);
    out.printProcessor = fromField(p.pPrintProcessor);
    out.dataType = fromField(p.pDatatype);
    out.parameters = fromField(p.pParameters);
    // Only a valid descriptor is copied, with its length taken from GetSecurityDescriptorLength;
    // otherwise the field stays empty.
    if (p.pSecurityDescriptor && ::IsValidSecurityDescriptor(p.pSecurityDescriptor)) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(p.pSecurityDescriptor);
        out.securityDescriptor.assign(bytes, bytes + ::GetSecurityDescriptorLength(p.pSecurityDescriptor));
    }
    out.attributes = p.Attributes;
    out.priority = p.Priority;
    out.defaultPriority = p.DefaultPriority;
    out.startTime = p.StartTime;
    out.untilTime = p.UntilTime;
    out.status = p.Status;
    out.jobs = p.cJobs;
    out.averagePpm = p.AveragePPM;
    return out;
}

DriverInfo8 fromDriverInfo(const void* record, DWORD level) {
    DriverInfo8 out;
    // The level selects the struct type. Level 1 gives only the name, and levels other than 1, 6
    // and 8 give an empty record.
    if (level == 1) {
        out.name = fromField(static_cast<const DRIVER_INFO_1W*>(record)->pName);
    } else if (level == 6) {
        fromDriverInfo6(*static_cast<const DRIVER_INFO_6W*>(record), out);
    } else if (level == 8) {
        const auto& d = *static_cast<const DRIVER_INFO_8W*>(record);
        // The first members of DRIVER_INFO_8W are those of DRIVER_INFO_6W.
        fromDriverInfo6(*reinterpret_cast<const DRIVER_INFO_6W*>(&d), out);
        out.printProcessor = fromField(d.pszPrintProcessor);
        out.vendorSetup = fromField(d.pszVendorSetup);
        out.colorProfiles = fromMultiString(d.pszzColorProfiles);
        out.infPath = fromField(d.pszInfPath);
        out.printerDriverAttributes = d.dwPrinterDriverAttributes;
        out.coreDriverDependencies = fromMultiString(d.pszzCoreDriverDependencies);
        out.minInboxDriverVerDate = fromFileTime(d.ftMinInboxDriverVerDate);
        out.minInboxDriverVerVersion = d.dwlMinInboxDriverVerVersion;
    }
    return out;
}

PRINTER_INFO_2W toPrinterInfo2(const PrinterInfo2& p, std::vector<std::uint8_t>& devMode,
                               std::vector<std::uint8_t>& securityDescriptor) {
    // Copies are placed in the caller's vectors so that pDevMode and pSecurityDescriptor point at
    // buffers the caller owns.
    devMode = p.devMode;
    securityDescriptor = p.securityDescriptor;
    PRINTER_INFO_2W out{};
    // const_cast is needed only because the struct's fields are non-const; the pointer still
    // addresses p's string.
    out.pServerName = const_cast<wchar_t*>(orNull(p.serverName));
    out.pPrinterName = const_cast<wchar_t*>(orNull(p.printerName));
    out.pShareName = const_cast<wchar_t*>(orNull(p.shareName));
    out.pPortName = const_cast<wchar_t*>(orNull(p.portName));
    out.pDriverName = const_cast<wchar_t*>(orNull(p.driverName));
    out.pComment = const_cast<wchar_t*>(orNull(p.comment));
    out.pLocation = const_cast<wchar_t*>(orNull(p.location));
    // Empty vectors are passed as null rather than as a zero-length buffer.
    out.pDevMode = !devMode.empty() ? reinterpret_cast<DEVMODEW*>(devMode.data()) : nullptr;
    out.pSepFile = const_cast<wchar_t*>(orNull(p.sepFile));
    out.pPrintProcessor = const_cast<wchar_t*>(orNull(p.printProcessor));
    out.pDatatype = const_cast<wchar_t*>(orNull(p.dataType));
    out.pParameters = const_cast<wchar_t*>(orNull(p.parameters));
    out.pSecurityDescriptor = securityDescriptor.empty() ? nullptr : securityDescriptor.data();
    out.Attributes = p.attributes;
    out.Priority = p.priority;
    out.DefaultPriority = p.defaultPriority;
    out.StartTime = p.startTime;
    out.UntilTime = p.untilTime;
    out.Status = p.status;
    out.cJobs = p.jobs;
    out.AveragePPM = p.averagePpm;
    return out;
}

}  // namespace pos::win32
