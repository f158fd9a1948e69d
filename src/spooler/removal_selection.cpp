// Which old printers and drivers the install job removes: every installed
// driver whose name contains the model's driver name, and every printer
// that uses such a driver.
#include "app/app_context.h"
#include "base/text.h"

namespace pos {
namespace {

bool containsNoCase(std::wstring_view text, const std::wstring& lowerNeedle) {
    return toLowerAscii(text).find(lowerNeedle) != std::wstring::npos;
}

}  // namespace

void AppContext::selectOldDriversForRemoval() {
    driversToDelete.clear();
    // The selection is for this job alone: names left from a job that did
    // not remove would otherwise be deleted twice by the next one.
    printersToDelete.clear();
    const auto set = modelDriverSets.find(settings.modelId);
    // An empty name would be contained in every name and select everything.
    if (set == modelDriverSets.end() || set->second.driverName.empty()) return;
    const std::wstring& name = set->second.driverName;
    const std::wstring lowerName = toLowerAscii(name);

    for (const auto& driver : installedDrivers)
        if (containsNoCase(driver.driverName, lowerName)) driversToDelete.emplace(name, name);
    for (const auto& printer : installedPrinters)
        for (const auto& entry : driversToDelete)
            if (containsNoCase(printer.driverName, toLowerAscii(entry.second)))
                printersToDelete.push_back(printer.printerName);
}

}  // namespace pos
