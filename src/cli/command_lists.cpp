// /list-ports, /list-models and /list-usb: one record a line, fields
// separated by tabs, for scripts.
#include <cstdio>

#include "app/inventory_text.h"
#include "base/text.h"
#include "catalog/model_catalog.h"
#include "cli/command_checks.h"
#include "cli/command_run.h"
#include "cli/exit_codes.h"
#include "engine/log_file.h"
#include "ports/port_inventory.h"
#include "ports/usb_port_mapping.h"

namespace pos::cli {
namespace {

std::vector<std::wstring> portRecords(AppContext& c) {
    listPortsOfRunningSpooler(c);
    std::vector<std::wstring> out;
    for (const PortEntry& p : c.ports) out.push_back(portRecord(p));
    return out;
}

std::vector<std::wstring> modelRecords(AppContext& c) {
    const ModelCatalog& catalog = c.catalog;
    std::vector<std::wstring> out;
    for (const auto& [id, model] : catalog.models) {
        std::wstring group;
        for (const auto& g : catalog.groups)
            if (g.groupId == model.groupId) group = c.text(g.nameId);
        const auto set = c.modelDriverSets.find(id);
        out.push_back(decimal(id) + L"\t" + recordField(group) + L"\t" + recordField(c.text(model.nameId)) + L"\t" +
                      (set != c.modelDriverSets.end() ? recordField(set->second.driverName) : std::wstring()));
    }
    return out;
}

std::vector<std::wstring> usbRecords(AppContext& c) {
    std::vector<UsbPrinterRecord> printers;
    ListAttachedUsbPrinters({c.platform().deviceSetup, c.platform().registry}, printers);
    std::vector<std::wstring> out;
    for (const auto& r : printers) out.push_back(usbPrinterRecord(r));
    return out;
}

}  // namespace

int runList(const CommandOptions& o, CommandOutput& out) {
    AppContext& c = out.context();
    std::unique_ptr<LogFile> file;
    if (!o.logPath.empty()) {
        if (auto e = checkNameAndLog(o, out)) return *e;
        const PreparedLogFile prepared = prepareGivenLogFile(c.platform().fileSystem, o.logPath);
        if (prepared.error != err::kSuccess) {
            out.tell(c.text(L"cli.error.log", o.logPath));
            return exitcode::kBadArguments;
        }
        file = std::make_unique<LogFile>(c.platform().fileSystem, c.platform().clock, prepared.path);
    }
    const std::vector<std::wstring> records = o.action == Action::ListPorts    ? portRecords(c)
                                              : o.action == Action::ListModels ? modelRecords(c)
                                                                                : usbRecords(c);
    std::wstring all;
    for (const auto& r : records) all += r + L"\r\n";
    if (file) {
        for (const auto& r : records) file->write(r, false);
        if (file->firstError() != err::kSuccess) {
            out.tell(c.text(L"cli.error.log", o.logPath));
            return exitcode::kFailure;
        }
    }
    // One write: a script reading a pipe sees whole records.
    if (!all.empty()) (void)c.platform().session.writeConsole(all);
    return exitcode::kSuccess;
}

}  // namespace pos::cli
