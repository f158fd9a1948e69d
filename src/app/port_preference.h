// Which port the port combo selects when it is rebuilt without a port name,
// and the rule that picks the row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ports/port_entry.h"

namespace pos {

enum class PortPreference : int {
    UsbReceiptPrinter = 0,  // the first USB port of a known receipt printer
    Network = 1,            // the first network port
    Serial = 2,             // the first serial port (a paired Bluetooth printer's)
    CurrentName = 3,        // the last port named like the current portName
};

// The row a rebuilt combo selects: with a name, the last port of exactly that
// name; otherwise the first of the preferred kind (CurrentName: the last port
// named currentPortName). Row 0 when nothing matches; -1 for an empty list.
[[nodiscard]] int choosePortRow(const std::vector<PortEntry>& ports, PortPreference preference,
                                std::wstring_view nameToSelect, std::wstring_view currentPortName);

}  // namespace pos
