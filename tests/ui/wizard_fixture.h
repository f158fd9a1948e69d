// The wizard on a simulated machine: a scenario file of scenarios/, the
// skin with the generated driver package as the resource archive, the main
// window through the headless toolkit, recorded message boxes and popups
// answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "ui/main_window/wizard_dialogs.h"
#include "platform/sim/sim_machine.h"
#include "toolkit/headless/recording_message_boxes.h"
#include "toolkit/headless/ui_driver.h"
#include "ui/main_window/main_window.h"
#include "ui/window_messages.h"

namespace pos::test {

// The popups as a test scripts them: each call is recorded and answered by
// the test's function (0, cancelled, when none is set).
class ScriptedDialogs final : public WizardDialogs {
public:
    int showMessage(std::wstring_view title, std::wstring_view text) override;
    int addNetworkPort(std::wstring& portName) override;
    int pairBluetoothPrinter(std::wstring& portName) override;
    int chooseUsbPrinter(UsbPrinterRecord& printer) override;

    std::vector<std::pair<std::wstring, std::wstring>> messages;  // title, text
    int messageAnswer = 0;
    std::function<int(std::wstring&)> onAddNetworkPort;
    std::function<int(std::wstring&)> onPairBluetooth;
    std::function<int(UsbPrinterRecord&)> onChooseUsb;
    std::vector<std::wstring> opened;  // which popups opened, in order
};

// The window's view with an ear on the install log: `beforeLine` (set
// before a job starts, read by its worker) hears each line on the thread
// that writes it, before the window shows it.
class ListeningView final : public WizardView {
public:
    void logLine(tk::WindowHandle window, std::wstring_view text, bool red, bool clear) const override {
        if (beforeLine) beforeLine(text);
        kWindowMessageView.logLine(window, text, red, clear);
    }
    void show(tk::WindowHandle window, WizardPart part, bool on) const override {
        kWindowMessageView.show(window, part, on);
    }
    void selectPage(tk::WindowHandle window, int page) const override { kWindowMessageView.selectPage(window, page); }
    void installEnded(tk::WindowHandle window, const InstallJobEnd& end) const override {
        kWindowMessageView.installEnded(window, end);
    }
    void usbPrintersRead(tk::WindowHandle window, const std::vector<UsbPrinterRecord>& printers) const override {
        kWindowMessageView.usbPrintersRead(window, printers);
    }

    std::function<void(std::wstring_view)> beforeLine;
};

// Random pauses that make a run meet the interleavings of a busy machine's
// scheduler, each asked for in the environment (without them nothing
// changes): POS_JOB_START_JITTER_MS=<n> starts each job of the runner up to
// n ms late; POS_CALL_JITTER_US=<n> pauses each platform call of the
// simulated machine up to n us, on whichever thread makes it.
void shakeInterleavings(JobRunner& jobs, sim::SimMachine& machine);

// Archive path -> content: every file under skin/, and the generated driver package.
std::map<std::string, std::string> wizardArchiveFiles(bool withDriverPackage = true);

class WizardTest : public ::testing::Test {
protected:
    WizardTest();
    ~WizardTest() override;

    // Loads scenarios/<name> into the machine.
    void loadScenario(const std::string& name);
    // The resource archive from these files instead of the full one.
    void useArchive(const std::map<std::string, std::string>& files);
    // Builds the main window and (unless told not to) waits for its port
    // list; false when the backend made none.
    bool openWizard(bool waitForPorts = true);
    // Handles the window's messages until the install job has finished.
    bool waitForInstall();
    // Handles the window's messages until the port list's USB read has
    // filled the combo.
    bool waitForPortList();

    [[nodiscard]] tk::UiDriver ui() { return tk::UiDriver(*window); }
    [[nodiscard]] std::wstring text(const wchar_t* id) const { return resources.getText(id); }
    // The port combo's rows, once its USB read has filled it.
    [[nodiscard]] std::vector<std::wstring> comboRows();
    [[nodiscard]] std::vector<std::wstring> boxTexts() const;
    [[nodiscard]] std::wstring logText() const;

    sim::SimMachine machine;
    tk::ResourceManager resources;
    ListeningView view;
    AppContext context;
    tk::RecordingMessageBoxes boxes;
    ScriptedDialogs dialogs;
    std::unique_ptr<CMainWnd> window;

private:
    std::shared_ptr<std::vector<std::uint8_t>> archive_;
};

}  // namespace pos::test
