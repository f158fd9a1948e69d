// The application context: the one process-wide record that holds the
// user's choices, the tables built at start, the main window that workers
// report to, the inventories and the removal selections. Its operations are
// thin members (app_*.cpp) over the subsystems' functions, which take only
// what they use.
//
// The process's entry builds one on its platform and toolkit and never
// destroys it (a worker may still use it while the process ends); tests
// construct their own contexts on a simulated machine.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_install_log.h"
#include "app/page_switch.h"
#include "app/port_preference.h"
#include "app/usb_printer_read.h"
#include "app/wizard_view.h"
#include "base/job_outcome.h"
#include "base/result.h"
#include "base/job_runner.h"
#include "catalog/model_catalog.h"
#include "catalog/model_driver_set.h"
#include "devices/bluetooth_pairing.h"
#include "devices/bluetooth_search.h"
#include "engine/install_inputs.h"
#include "engine/install_result.h"
#include "engine/install_settings.h"
#include "i18n/language_entry.h"
#include "output/connection_test.h"
#include "output/test_print_record.h"
#include "platform/platform.h"
#include "devices/usb_printer_record.h"
#include "discovery/search_job.h"
#include "ports/port_entry.h"
#include "spooler/inventory_entry.h"
#include "spooler/removal.h"
#include "spooler/spooler_service.h"
#include "formats/resources/resource_manager.h"
#include "toolkit/window/window_handle.h"

namespace pos {

namespace tk {
class MessageBoxes;
}
struct InstallJobEnd;
struct InstallServices;
struct PairingServices;

// What the context needs from outside: the operating system, the toolkit's
// text table, and the view its reports go to.
struct AppServices {
    Platform& platform;
    tk::ResourceManager& resources;
    const WizardView& view;
};

class AppContext {
public:
    explicit AppContext(AppServices services);
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The language to start with: the user's UI language when registered,
    // otherwise English. Stores its LANGID in languageId.
    LanguageEntry defaultLanguage();

    // Sends one log line to the main window, synchronously; a cleared log
    // starts again with installLogHeading.
    void appendInstallLog(std::wstring_view text, bool red, bool clear);

    // A text of the current language; a format's "%s" filled with arg.
    [[nodiscard]] std::wstring text(std::wstring_view id) const;
    [[nodiscard]] std::wstring text(std::wstring_view id, std::wstring_view arg) const;

    // Test printing without the spooler (app_test_print.cpp). The build
    // operations fill testData with the selected model's test page or
    // self-test command and send it; sendTestData hands a copy of testData
    // to a detached worker that sends it to ports[selectedPort] and reports a
    // failure through `boxes` (which must live as long as the process). Each
    // returns the worker's outcome to look at, or null when selectedPort is
    // not an index into ports.
    JobOutcomePtr sendTestData(int selectedPort, tk::MessageBoxes& boxes);
    JobOutcomePtr buildTestDocument(int selectedPort, tk::MessageBoxes& boxes);
    JobOutcomePtr buildSelfTest(int selectedPort, tk::MessageBoxes& boxes);
    // The same with boxes that the worker keeps alive for as long as it runs
    // (a window's mailbox, which may go before the worker).
    JobOutcomePtr sendTestData(int selectedPort, std::shared_ptr<tk::MessageBoxes> boxes);
    JobOutcomePtr buildTestDocument(int selectedPort, std::shared_ptr<tk::MessageBoxes> boxes);
    JobOutcomePtr buildSelfTest(int selectedPort, std::shared_ptr<tk::MessageBoxes> boxes);

    // The wizard's install job (app_install_job.cpp), on the main thread:
    // it switches to the progress page, clears the log and starts a worker
    // that runs the plan (runInstall, use_cases/install.h) with its lines
    // to the main window; false (and nothing done) while a job of this
    // context still runs. The worker writes nothing of the context: it
    // hands the job's end to the view (installEnded, an InstallJobEnd),
    // whose window calls applyInstallJobEnd, then the completion reports;
    // only then does installJobRunning() turn false.
    bool startInstallJob(InstallPlan plan);
    [[nodiscard]] bool installJobRunning() const noexcept { return installJobActive_.load(); }
    // How many install jobs startInstallJob has started (UI thread only).
    [[nodiscard]] std::uint64_t installJobsStarted() const noexcept { return installJobsStarted_; }
    void onInstallFinished(tk::WindowHandle window, const InstallResult& result);
    void applyInstallJobEnd(const InstallJobEnd& end);

    // What the wizard's pages ask of the application (app_wizard*.cpp), on
    // the UI thread. The page's lists: the installed printers and drivers
    // (the spooler started first when it is stopped: a stopped one lists no
    // ports) and the ports. chooseModel makes the settings describe one
    // model; selectPort takes the port of a row (or, for a row outside the
    // list, the name it shows). prepareNextInstall leaves the finished page
    // for the next install: the log cleared, the removal lists emptied;
    // keepChoices (Back after a failure) keeps the model, the port and the
    // options, otherwise the settings start afresh. False, and nothing done,
    // while an install job runs.
    void refreshInstalledPrinters();
    void ensureSpoolerRunning();
    void refreshInstalledDrivers();
    [[nodiscard]] bool runsUnderWow64();
    // The attached USB printers are read on a job (each device answers
    // through its hub, and a slow device must not hold the window):
    // startUsbPrinterRead starts one unless one runs (true: a read runs now)
    // and empties `ports` until it ends. The view hands its result to
    // `window` (WizardView::usbPrintersRead), which passes the printers to
    // usbPrintersRead: `ports` is rebuilt from them and the spooler's ports.
    // stopUsbPrinterRead (the window closing) asks the read to stop at its
    // next check; its result is then sent to nobody.
    [[nodiscard]] bool startUsbPrinterRead(tk::WindowHandle window);
    void usbPrintersRead(const std::vector<UsbPrinterRecord>& printers);
    void stopUsbPrinterRead() noexcept;
    [[nodiscard]] bool usbPrintersBeingRead() const noexcept { return usbReadJob_ != JobRunner::kNoJob; }
    void chooseModel(int modelId);
    void selectPort(int row, std::wstring_view shownName);
    bool prepareNextInstall(bool keepChoices);
    // The port's own settings dialog over the main window (0, 1223 when
    // cancelled, or the system's error).
    [[nodiscard]] Win32Error configurePort(std::wstring_view portName);
    [[nodiscard]] bool hasBluetoothRadio();
    // The system's dialogs of the installed printer (settings.printerName).
    enum class PrinterDialog { Properties, TestPage, Preferences };
    void openPrinterDialog(PrinterDialog dialog);
    // The support report in the log folder; path says where it went.
    [[nodiscard]] Win32Error saveSupportReport(std::wstring& path);
    // A system error's text in the current language.
    [[nodiscard]] std::wstring errorText(Win32Error code) const;

    // What the network port popup asks (app_network_port.cpp). A search of
    // the machine's own networks on `search`, asking the chosen model's
    // status request: refused with the text id that says why it did not
    // start. The connection test of the popup's address on the
    // context's jobs. A new Standard TCP/IP port, unless one of that name
    // exists.
    using NetworkPrinterFound = std::function<void(const discovery::FoundPrinter&)>;
    using NetworkSearchDone = std::function<void(const discovery::SearchSummary&)>;
    [[nodiscard]] Outcome startNetworkSearch(discovery::NetworkSearchJob& search, NetworkPrinterFound found,
                                             NetworkSearchDone done);
    JobRunner::JobId startConnectionTest(std::wstring address, std::wstring portText, ConnectionTestAnswered answered);
    // Refused with 183 and "tip.addlanportfail2" when a port of that name
    // exists, or the spooler's refusal with "tip.addlanportfail".
    [[nodiscard]] Outcome addNetworkPort(std::wstring_view name, std::wstring_view address, std::uint16_t tcpPort);

    // The machine, for app's own use cases; the front ends never call it
    // (the build's include check refuses it there).
    [[nodiscard]] Platform& platform() const noexcept { return services_.platform; }
    // The process's session (its console, its rights, the session's end)
    // and the clock: what the front ends have of the system themselves.
    [[nodiscard]] Session& session() const noexcept { return services_.platform.session; }
    [[nodiscard]] Clock& clock() const noexcept { return services_.platform.clock; }
    // The machine's facts as the settings page shows them.
    struct SystemLabels {
        std::wstring processor, architecture, version, build;
    };
    [[nodiscard]] SystemLabels systemLabels() const;
    // A watch on the spooler's status for as long as the result lives (one
    // that could not start changes nothing).
    [[nodiscard]] std::unique_ptr<SpoolerStatusWatch> watchSpooler() const;
    [[nodiscard]] tk::ResourceManager& resources() const noexcept { return services_.resources; }
    [[nodiscard]] const WizardView& view() const noexcept { return services_.view; }
    // What a Bluetooth pairing started now uses (app_bluetooth.cpp): the
    // system's services and its lines in the current language.
    [[nodiscard]] PairingServices pairingServices() const;
    // What the Bluetooth and USB popups ask: a search for Bluetooth printers
    // into `discovery` on the context's jobs (StartBluetoothSearch), the
    // system's look-up of a paired printer's serial port, and the USB
    // chooser's read of the attached printers (StartUsbPrinterRead).
    [[nodiscard]] JobRunner::JobId startBluetoothSearch(BluetoothDiscovery& discovery, std::function<void()> onFinished);
    [[nodiscard]] SerialPortLookup serialPortLookup() const;
    [[nodiscard]] JobRunner::JobId startUsbChooserRead(UsbPrintersDelivery deliver);
    // What the install job's steps and the removal use of the system.
    [[nodiscard]] InstallServices installServices() const;
    [[nodiscard]] RemovalServices removalServices() const;
    // The install log on the given window (the main window by default).
    [[nodiscard]] AppInstallLog installLog(tk::WindowHandle window) const;
    [[nodiscard]] AppInstallLog installLog() const { return installLog(mainWindow); }

    // Fields, in declaration order.
    ModelCatalog catalog;
    std::map<int, ModelDriverSet> modelDriverSets;
    std::map<LangId, LanguageEntry> languages;
    PageSwitch pageSwitch;
    tk::WindowHandle mainWindow;
    InstallSettings settings;
    std::list<std::wstring> printersToDelete;
    std::set<std::wstring> driversToDelete;
    std::vector<InventoryEntry> installedPrinters;
    std::vector<InventoryEntry> installedDrivers;
    std::vector<std::uint8_t> testData;
    LangId languageId = 0;
    std::vector<PortEntry> ports;
    // A line that heads the install log whenever it is cleared (the demo
    // says there that the machine is simulated); none in the product.
    std::wstring installLogHeading;
    // The log file every install log line also goes to; none when null.
    std::shared_ptr<LogFile> logFile;
    // What the last test print came to (the support report shows it).
    std::shared_ptr<TestPrintRecord> lastTestPrint = std::make_shared<TestPrintRecord>();
    // The demo runs on a simulated shop PC: the window title and the log say
    // so instead of the test build's notice about missing driver files.
    bool simulatedMachine = false;
    // What the Bluetooth search popup and its workers share.
    BluetoothDiscovery bluetoothDiscovery;

private:
    // The port list's USB read (UI thread only).
    JobRunner::JobId usbReadJob_ = JobRunner::kNoJob;

    AppServices services_;
    std::atomic<bool> installJobActive_{false};  // a started install job has not finished yet
    std::uint64_t installJobsStarted_ = 0;

public:
    // Every worker of this context runs here. Declared last, so it is
    // destroyed first: it stops and joins the workers while everything they
    // use still exists. The entry joins it before the process ends.
    JobRunner jobs;
};

}  // namespace pos
