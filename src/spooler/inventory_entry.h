// One installed printer or driver as the inventory lists it.
#pragma once

#include <string>

namespace pos {

struct InventoryEntry {
    std::wstring printerName;  // the queue's name; empty in the driver list
    std::wstring driverName;
    std::wstring infPath;      // empty before Vista or when unknown
    std::wstring environment;  // the driver list's spooler environment ("Windows x64")
};

}  // namespace pos
