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
#include "platform/error_text.h"
#include "ports/port_inventory.h"
#include "ports/usb_port_mapping.h"

namespace pos::cli {
namespace {

Win32Error portRecords(AppContext& c, std::vector<std::wstring>& out) {
    if (const Win32Error e = listPortsOfRunningSpooler(c)) return e;
    for (const PortEntry& p : c.ports) out.push_back(portRecord(p));
    return err::kSuccess;
}

void modelRecords(AppContext& c, std::vector<std::wstring>& out) {
    const ModelCatalog& catalog = c.catalog;
    for (const auto& [id, model] : catalog.models) {
        std::wstring group;
        for (const auto& g : catalog.groups)
            if (g.groupId == model.groupId) group = c.text(g.nameId);
        const auto set = c.modelDriverSets.find(id);
        out.push_back(decimal(id) + L"\t" + recordField(group) + L"\t" + recordField(c.text(model.nameId)) + L"\t" +
                      (set != c.modelDriverSets.end() ? recordField(set->second.driverName) : std::wstring()));
    }
}

Win32Error usbRecords(AppContext& c, std::vector<std::wstring>& out) {
    std::vector<UsbPrinterRecord> printers;
    if (const Win32Error e = ListAttachedUsbPrinters({c.platform().deviceSetup, c.platform().registry}, printers))
        return e;
    for (const auto& r : printers) out.push_back(usbPrinterRecord(r));
    return err::kSuccess;
}

}  // namespace

int runList(const CommandOptions& o, CommandOutput& out) {
    AppContext& c = out.context();
    std::unique_ptr<LogFile> file;
    if (!o.logPath.empty()) {
        if (auto e = checkNameAndLog(o, out)) return *e;
        // A path that passed its checks but cannot be opened fails the run,
        // as for every command: the arguments were right.
        const PreparedLogFile prepared = prepareGivenLogFile(c.platform().fileSystem, o.logPath);
        if (prepared.error != err::kSuccess) {
            out.tell(c.text(L"cli.error.log", o.logPath) + L" " +
                     systemErrorText(c.platform().errors, c.languageId, prepared.error));
            return exitcode::kFailure;
        }
        file = std::make_unique<LogFile>(c.platform().fileSystem, c.platform().clock, prepared.path);
    }
    std::vector<std::wstring> records;
    if (o.action == Action::ListPorts) {
        // An unread list is no empty one: a script must not take it for "no ports".
        if (const Win32Error e = portRecords(c, records)) {
            if (file) file->write(c.text(L"cli.error.portlist", systemErrorText(c.platform().errors, c.languageId, e)), true);
            return portListFailed(out, e);
        }
    } else if (o.action == Action::ListModels) {
        modelRecords(c, records);
    } else if (const Win32Error e = usbRecords(c, records)) {
        const std::wstring message = c.text(L"cli.error.usblist", systemErrorText(c.platform().errors, c.languageId, e));
        if (file) file->write(message, true);
        out.fail(message);
        return exitcode::kFailure;
    }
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
