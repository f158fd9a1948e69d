/*
 * Builds the spooler records an install step registers: a version-3 driver record copied from a
 * model's driver file set, with fixed maker and provider strings, and a local printer record
 * linking a name, port and driver to the WinPrint processor.
 */
#include "engine/printer_records.h"

namespace pos {

DriverInfo6 modelDriverInfo(const ModelDriverSet& set, std::vector<std::wstring> dependentFiles,
                            std::wstring environment) {
    DriverInfo6 d;
    d.version = 3;
    d.name = set.driverName;
    d.environment = std::move(environment);
    d.driverPath = set.driverPath;
    d.dataFile = set.dataFile;
    d.configFile = set.configFile;
    d.helpFile = set.helpFile;
    // The by-value arguments are moved in, so temporaries passed by callers are not copied again.
    d.dependentFiles = std::move(dependentFiles);
    d.monitorName = set.monitorName;  // an empty string, not null
    d.nullMonitorName = false;
    d.driverDate = 0;
    d.driverVersion = 3;
    d.mfgName = L"Corvalen";
    d.provider = L"MQ";
    return d;
}

PrinterInfo2 newPrinterInfo(std::wstring_view printerName, std::wstring_view portName, std::wstring_view driverName) {
    PrinterInfo2 p;
    p.printerName = printerName;
    p.portName = portName;
    p.driverName = driverName;
    p.printProcessor = L"WinPrint";
    // Only the local attribute is set; other fields keep their defaults.
    p.attributes = spool::kAttributeLocal;
    return p;
}

}  // namespace pos
