// The driver and printer records the install steps hand to the spooler.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/model_driver_set.h"
#include "platform/spooler.h"

namespace pos {

// DRIVER_INFO_6 of a model's driver: version 3, its file names, the
// dependent files staged, "Corvalen" / "MQ", registered for `environment`.
[[nodiscard]] DriverInfo6 modelDriverInfo(const ModelDriverSet& set, std::vector<std::wstring> dependentFiles,
                                          std::wstring environment);
// PRINTER_INFO_2 of a new local printer: name, port, driver, "WinPrint",
// PRINTER_ATTRIBUTE_LOCAL; everything else empty.
[[nodiscard]] PrinterInfo2 newPrinterInfo(std::wstring_view printerName, std::wstring_view portName,
                                          std::wstring_view driverName);

}  // namespace pos
