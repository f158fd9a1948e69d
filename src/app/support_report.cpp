#include "app/support_report.h"

#include "app/app_context.h"
#include "app/inventory_text.h"
#include "app/product_version.h"
#include "base/text.h"
#include "engine/log_file.h"
#include "platform/error_text.h"
#include "ports/port_inventory.h"
#include "ports/usb_port_mapping.h"
#include "spooler/driver_environment.h"
#include "spooler/inventory.h"
#include "sysinfo/system_facts.h"
#include "formats/archive/zip_writer.h"

namespace pos {
namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// A text member: UTF-8 with a byte-order mark, one line each with CRLF.
std::string textMember(const std::vector<std::wstring>& lines) {
    std::string out = kUtf8Bom;
    for (const auto& line : lines) out += wideToUtf8(line) + "\r\n";
    return out;
}

std::vector<std::wstring> systemLines(AppContext& c, std::wstring& logNote) {
    Platform& p = c.platform();
    const WindowsVersionInfo version = ReadWindowsVersion(p.registry, p.system);
    std::vector<std::wstring> lines = {
        L"Processor\t" + recordField(ReadProcessorName(p.registry)),
        L"Architecture\t" + recordField(ReadArchitectureName(p.system)),
        L"Windows\t" + recordField(VersionLabelText(version)),
        L"Build\t" + recordField(version.buildText),
        L"WOW64\t" + std::wstring(IsRunningUnderWow64(p.system) ? L"yes" : L"no"),
        L"Driver environment\t" + recordField(nativeDriverEnvironment(p.system)),
        L"UI language\t" + decimal(p.system.userDefaultUiLanguage()),
        L"Shown language\t" + decimal(c.languageId),
        L"Simulated machine\t" + std::wstring(c.simulatedMachine ? L"yes" : L"no"),
        L"Log file\t" + logNote,
    };
    return lines;
}

// The log file's bytes as they are; the note says where it is or why it is
// missing.
std::vector<std::uint8_t> logBytes(AppContext& c, std::wstring& note) {
    if (!c.logFile) {
        note = L"none in this run";
        return {};
    }
    // Through the handle the lines go through: the file is open for writing,
    // so a second open would be refused, and its path may lead elsewhere now.
    auto read = c.logFile->readBack();
    if (!read.ok()) {
        note = recordField(c.logFile->path()) + L" (not readable: " +
               recordField(systemErrorText(c.platform().errors, c.languageId, read.error)) + L")";
        return {};
    }
    note = recordField(c.logFile->path());
    return std::move(read.value);
}

}  // namespace

std::vector<std::uint8_t> BuildSupportReport(AppContext& c) {
    Platform& p = c.platform();
    const LocalTime now = p.clock.localTime();
    tk::ZipWriter zip(tk::ZipTime{now.year, now.month, now.day, now.hour, now.minute, now.second});

    std::wstring logNote;
    const std::vector<std::uint8_t> log = logBytes(c, logNote);

    // One read of the USB printers serves both the port list and its own list.
    std::vector<UsbPrinterRecord> usb;
    ListAttachedUsbPrinters({p.deviceSetup, p.registry}, usb);
    std::vector<PortEntry> ports;
    ListPorts(p.spoolerPorts, usb, ports);
    std::vector<std::wstring> portLines;
    for (const auto& port : ports) portLines.push_back(portRecord(port));

    std::vector<InventoryEntry> printers, drivers;
    listInstalledPrinters(p.spooler, p.system, printers);
    listInstalledDrivers(p.spooler, p.system, drivers);
    std::vector<std::wstring> printerLines, driverLines;
    for (const auto& e : printers) printerLines.push_back(inventoryRecord(e));
    for (const auto& e : drivers) driverLines.push_back(inventoryRecord(e));

    std::vector<std::wstring> usbLines;
    for (const auto& r : usb) usbLines.push_back(usbPrinterRecord(r));

    std::wstring testPrint = c.lastTestPrint ? c.lastTestPrint->get() : std::wstring();
    if (testPrint.empty()) testPrint = L"no test print in this run";

    const bool ok = zip.add("version.txt", textMember({std::wstring(L"POS Printer Setup ") + kProductVersion})) &&
                    zip.add("system.txt", textMember(systemLines(c, logNote))) && zip.add("install.log", log) &&
                    zip.add("ports.txt", textMember(portLines)) && zip.add("printers.txt", textMember(printerLines)) &&
                    zip.add("drivers.txt", textMember(driverLines)) && zip.add("usb.txt", textMember(usbLines)) &&
                    zip.add("testprint.txt", textMember({testPrint}));
    if (!ok) return {};
    return zip.finish();
}

Win32Error SaveSupportReport(AppContext& c, std::wstring_view path) {
    FileSystem& files = c.platform().fileSystem;
    if (!isPlainFullPath(path)) return err::kInvalidParameter;
    // The folder is opened (its missing levels made) through the handle of
    // each level above, before the long read of the machine, and held: the
    // report is created, written and renamed into place through it, so no
    // folder swapped for a link on the way meanwhile can lead it elsewhere.
    const FolderAndName target = splitFolderAndName(path);
    std::unique_ptr<OpenFolder> folder;
    if (const Win32Error e = openFolderPath(files, target.folder, MissingLevels::Create, folder)) return e;
    const std::vector<std::uint8_t> bytes = BuildSupportReport(c);
    if (bytes.empty()) return err::kNotEnoughMemory;
    // A new file under a name nobody used (one found taken is left alone),
    // renamed over the target only when whole.
    return writeFileInPlace(*folder, target.name, bytes);
}

std::wstring DefaultSupportReportPath(AppContext& c, Win32Error& error) {
    Platform& p = c.platform();
    const PreparedLogFile log = prepareDefaultLogFile(p.session, p.fileSystem, p.clock);
    error = log.error;
    if (log.error != err::kSuccess) return {};
    const std::wstring folder = log.path.substr(0, log.path.rfind(L'\\'));
    const LocalTime t = p.clock.localTime();
    return folder + L"\\support-report-" + zeroPadded(t.year, 4) + zeroPadded(t.month, 2) + zeroPadded(t.day, 2) +
           L"-" + zeroPadded(t.hour, 2) + zeroPadded(t.minute, 2) + zeroPadded(t.second, 2) + L".zip";
}

}  // namespace pos
