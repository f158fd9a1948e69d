// /list-ports, /list-models and /list-usb: one record a line, fields
// separated by tabs, for scripts.
#include <cstdio>

#include "app/inventory_text.h"
#include "base/text.h"
#include "app/use_cases/ports.h"
#include "app/use_cases/run_log.h"
#include "cli/command_checks.h"
#include "cli/command_run.h"
#include "cli/exit_codes.h"

namespace pos::cli {
namespace {

Win32Error portRecords(AppContext& c, std::vector<std::wstring>& out) {
    if (const Win32Error e = readPorts(c)) return e;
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
    const auto printers = listUsbPrinters(c);
    if (!printers.ok()) return printers.error;
    for (const auto& r : printers.value) out.push_back(usbPrinterRecord(r));
    return err::kSuccess;
}

}  // namespace

int runList(const CommandOptions& o, std::wstring_view commandLine, CommandOutput& out) {
    AppContext& c = out.context();
    if (!o.logPath.empty()) {
        if (const auto e = checkNameAndLog(o, out); !e.ok()) return refusalCode(e);
        // A path that passed its checks but cannot be opened fails the run,
        // as for every command: the arguments were right.
        const auto log = startRunLog(c, o.logPath, L"PosPrinterSetup " + std::wstring(commandLine));
        if (!log.ok()) {
            out.tell(c.text(L"cli.error.log", log.argument) + L" " + c.errorText(log.error));
            return exitcode::kFailure;
        }
    }
    std::vector<std::wstring> records;
    if (o.action == Action::ListPorts) {
        // An unread list is no empty one: a script must not take it for "no ports".
        if (const Win32Error e = portRecords(c, records)) return portListFailed(out, e);
    } else if (o.action == Action::ListModels) {
        modelRecords(c, records);
    } else if (const Win32Error e = usbRecords(c, records)) {
        out.fail(c.text(L"cli.error.usblist", c.errorText(e)));
        return exitcode::kFailure;
    }
    std::wstring all;
    for (const auto& r : records) {
        all += r + L"\r\n";
        writeRunLog(c, r, false);
    }
    if (runLogError(c) != err::kSuccess) {
        out.tell(c.text(L"cli.error.log", o.logPath));
        return exitcode::kFailure;
    }
    // One write: a script reading a pipe sees whole records.
    if (!all.empty()) (void)out.write(all);
    return exitcode::kSuccess;
}

}  // namespace pos::cli
