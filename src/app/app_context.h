// The application context: the one process-wide record that holds the
// user's choices, the tables built at start, the main window that workers
// report to, the inventories and the removal selections. The engine's
// operations are its member operations.
//
// The product uses the singleton, built on the services the entry function
// registers; tests construct their own contexts on a simulated machine.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/install_settings.h"
#include "app/port_preference.h"
#include "catalog/model_driver_set.h"
#include "engine/install_result.h"
#include "i18n/language_entry.h"
#include "platform/platform.h"
#include "ports/port_entry.h"
#include "spooler/inventory_entry.h"
#include "toolkit/resources/resource_manager.h"
#include "toolkit/window/window_handle.h"

namespace pos {

namespace tk {
class Control;
class TabLayout;
class MessageBoxes;
struct Notification;
}
class WizardDialogs;

// What the context needs from outside: the operating system and the
// toolkit's text table.
struct AppServices {
    Platform& platform;
    tk::ResourceManager& resources;
};

class AppContext {
public:
    explicit AppContext(AppServices services);
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The process's context, built on first call from the services given to
    // setProcessServices (which must come first).
    static AppContext& instance();
    static void setProcessServices(AppServices services);

    // The language to start with: the user's UI language when registered,
    // otherwise English. Stores its LANGID in languageId.
    LanguageEntry defaultLanguage();

    // Sends one log line to the main window (message 752), synchronously.
    void appendInstallLog(std::wstring_view text, bool red, bool clear);

    // A text of the current language; a format's "%s" filled with arg.
    [[nodiscard]] std::wstring text(std::wstring_view id) const;
    [[nodiscard]] std::wstring text(std::wstring_view id, std::wstring_view arg) const;

    // Test printing without the spooler (defined in src/output/). The build
    // operations fill testData with the selected model's test page or
    // self-test command and send it; sendTestData hands a copy of testData
    // to a detached worker that sends it to ports[selectedPort] and reports a
    // failure through `boxes`. Each returns the worker's outcome, or an
    // invalid future when selectedPort is not an index into ports.
    std::future<bool> sendTestData(int selectedPort, tk::MessageBoxes& boxes);
    std::future<bool> buildTestDocument(int selectedPort, tk::MessageBoxes& boxes);
    std::future<bool> buildSelfTest(int selectedPort, tk::MessageBoxes& boxes);

    // Removal of the chosen model's old printers and drivers (src/spooler/):
    // the selection made when the install job starts, and the removal itself.
    void selectOldDriversForRemoval();
    void removeOldDrivers();

    // The install job and its steps (src/engine/). startInstallJob runs on
    // the main thread: it switches to the progress page, clears the log,
    // selects the old drivers and starts the worker; false (and nothing
    // done) while a job of this context still runs. runInstallJob is the
    // worker's body: monitor, removal, summary, staging and registration,
    // plug-and-play when the driver was not registered, then `finished`
    // (when given) with the result; it returns 0.
    using InstallCallback = std::function<void(const InstallResult&)>;
    bool startInstallJob();
    [[nodiscard]] bool installJobRunning() const noexcept { return installJobActive_.load(); }
    std::uint32_t runInstallJob(const InstallCallback& finished);
    void registerPortMonitor();
    void logInstallInfo();
    void stageAndRegisterDriver(InstallResult& result);
    void installPlugAndPlay(InstallResult& result);
    void onInstallFinished(const InstallResult& result);

    // The wizard's handlers (src/app/app_wizard*.cpp), run on the UI thread.
    // resetWizard brings the wizard back to its settings page with fresh
    // inventories. fillPortCombo rebuilds the port combo and selects the
    // row portName names (or, with no name, the preferred kind). chooseModel
    // makes the settings describe one model. onControlClick gets every click
    // of the main window; popups open through `dialogs` and messages through
    // `boxes`. onControlNotify gets the notifications the window passes on.
    void resetWizard();
    void fillPortCombo(PortPreference preference, std::wstring_view portName);
    void chooseModel(int modelId);
    void onControlClick(tk::Control& sender, WizardDialogs& dialogs, tk::MessageBoxes& boxes);
    void onControlNotify(const tk::Notification& n);

    [[nodiscard]] Platform& platform() const noexcept { return services_.platform; }
    [[nodiscard]] tk::ResourceManager& resources() const noexcept { return services_.resources; }

    // Fields, in declaration order.
    std::map<int, ModelDriverSet> modelDriverSets;
    std::map<LangId, LanguageEntry> languages;
    tk::TabLayout* pageSwitch = nullptr;
    tk::WindowHandle mainWindow;
    InstallSettings settings;
    std::list<std::wstring> printersToDelete;
    std::map<std::wstring, std::wstring> driversToDelete;
    std::vector<InventoryEntry> installedPrinters;
    std::vector<InventoryEntry> installedDrivers;
    std::vector<std::uint8_t> testData;
    LangId languageId = 0;
    std::vector<PortEntry> ports;

private:
    AppServices services_;
    std::atomic<bool> installJobActive_{false};  // a started install job has not finished yet
};

}  // namespace pos
