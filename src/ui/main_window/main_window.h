// The wizard's main window: the settings page and the installing page of
// the layout "XML_MAIN", the receiver of every message the engine's workers
// send, and the dispatcher of the pages' notifications to the application's
// handlers. Popups open through the WizardDialogs it is given.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_context.h"
#include "app/port_preference.h"
#include "toolkit/message_box.h"
#include "toolkit/window/device_notifications.h"
#include "toolkit/window/window_impl_base.h"
#include "ui/main_window/test_print_answers.h"
#include "ui/main_window/wizard_dialogs.h"

namespace pos {


// The notification pump of the controls whose layout routes them through
// the virtual window "mainpage" (the window buttons); it adds nothing.
class CMainPage final : public tk::NotifyReceiver {
public:
    void notify(tk::Notification&) override {}
};

class CMainWnd final : public tk::WindowImplBase {
public:
    CMainWnd(AppContext& context, tk::MessageBoxes& boxes);
    ~CMainWnd() override;

    // The popups the window opens; without them popup buttons do nothing.
    void setDialogs(WizardDialogs* dialogs) noexcept { dialogs_ = dialogs; }

    [[nodiscard]] std::wstring getWindowClassName() const override { return L"MainWnd"; }
    [[nodiscard]] std::wstring getSkinFile() override { return L"XML_MAIN"; }
    void initWindow() override;
    void notify(tk::Notification& n) override;
    std::intptr_t handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                      bool& handled) override;
    // Device changes, then the base's handling.
    std::intptr_t messageHandler(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                 bool& handled) override;

    // Back to the settings page with fresh lists and the port combo
    // rebuilt for the preferred kind (settings_page.cpp).
    void resetWizard(PortPreference portPreference = PortPreference::UsbReceiptPrinter);
    // Rebuilds the port combo from the spooler's ports and selects the row
    // portName names (or, with no name, the preferred kind). The rows wait
    // for the attached USB printers, read on a job: meanwhile the combo is
    // disabled and says the list is being read. A refresh asked while a read
    // runs starts none; the running read's result fills the list, with the
    // row the latest request asked for.
    void fillPortCombo(PortPreference preference, std::wstring_view portName);
    // The USB read's result (message kUsbPrintersRead): the combo's rows.
    void onUsbPrintersRead(const std::vector<UsbPrinterRecord>& printers);
    // Rebuilds the model list for one group and makes the settings describe
    // the row it selects.
    void fillModelList(int groupId);
    // A USB device interface arrived or went (event 0x8000 / 0x8004) with
    // its device path.
    void onDeviceChange(std::uint32_t event, std::wstring_view devicePath);
    // "btn_setup_another": back to the settings page for the next install;
    // after a failed install the model, port and options stay as they were.
    void returnToSettings();

private:
    struct Controls;
    void findControls();
    void fillSystemInfo();
    void setTitle();
    void buildModelGroupBar();
    // The spooler watch and the USB device-interface registration, after
    // painting the page.
    void startWatches();
    void showLayoutDamaged();
    // A close (button, Alt+F4, system menu) while the install job runs asks
    // the user to wait and closes the window once the job has ended; true
    // when the message was taken.
    bool holdsCloseForJob(std::uint32_t message);
    void onInstallEnded(const InstallJobEnd* end);
    void closeAfterJob();
    [[nodiscard]] bool latestJobEnded() const noexcept;
    WizardDialogs& dialogs();
    // Every click of the pages (page_clicks.cpp) and the notifications of
    // the model list and the port combo.
    void onControlClick(tk::Control& sender);
    void onControlNotify(const tk::Notification& n);
    // A control of the page container by name; null when it or the
    // container is missing.
    template <class T>
    [[nodiscard]] T* pageControl(std::wstring_view name);

    AppContext& context_;
    tk::MessageBoxes& boxes_;
    WizardDialogs* dialogs_ = nullptr;
    CMainPage page_;
    std::unique_ptr<Controls> c_;
    bool installSucceeded_ = false;  // the printer buttons were last shown (message 758 with 1)
    std::unique_ptr<SpoolerStatusWatch> spoolerWatch_;
    std::unique_ptr<tk::DeviceNotifications> usbNotifications_;
    // The row the latest port combo refresh asked for.
    struct PortRowRequest {
        PortPreference preference = PortPreference::UsbReceiptPrinter;
        std::wstring portName;
    };
    PortRowRequest portRowRequest_;
    bool closeWhenJobEnds_ = false;  // the user closed during the job
    bool asking_ = false;            // the close question is on screen
    bool closeNow_ = false;          // the job ended: the next close goes through
    std::uint64_t endedJob_ = 0;     // the install job (by start count) that last reported its end
    // What the port page's test prints leave for this window to show.
    std::shared_ptr<TestPrintAnswers> testPrintAnswers_ = std::make_shared<TestPrintAnswers>();
};

}  // namespace pos
