// The USB printer chooser: lists the attached USB printers (only the
// supported models while "option_filter_usb" is selected) and hands the
// chosen one to its opener. The first fill of an empty machine is silent;
// later empty fills say that no USB printer was found. The printers are read
// on a job (its result comes in message 1071): meanwhile the list is empty
// and the search button says it is searching; a search asked meanwhile
// starts no second read, and closing the popup stops the read.
#pragma once

#include <vector>

#include "app/app_context.h"
#include "app/usb_printer_read.h"
#include "base/mailbox.h"
#include "base/job_runner.h"
#include "ui/popups/popup_window.h"

namespace pos {


class CPopShowUSB final : public PopupWindow {
public:
    // printer receives the chosen record when the popup closes with 1.
    CPopShowUSB(PopupContext context, UsbPrinterRecord& printer);
    ~CPopShowUSB() override;

    [[nodiscard]] std::wstring getWindowClassName() const override { return L"PopShowUSB"; }
    [[nodiscard]] std::wstring getSkinFile() override { return L"pop_showusb.xml"; }
    void initWindow() override;
    void notify(tk::Notification& n) override;
    void onClick(tk::Notification& n) override;
    std::intptr_t messageHandler(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                 bool& handled) override;
    std::intptr_t handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                      bool& handled) override;

    bool createWindow(tk::WindowHandle owner) override;

    // Set by the opener: the next empty fill shows no message.
    bool firstFill = true;
    [[nodiscard]] bool reading() const noexcept { return readJob_ != JobRunner::kNoJob; }

private:
    void fill();
    void showRecords(std::vector<UsbPrinterRecord> records);
    void choose();
    void stopReading() noexcept;

    UsbPrinterRecord& result_;
    std::vector<UsbPrinterRecord> records_;
    std::vector<std::size_t> listed_;  // the record of each row
    JobRunner::JobId readJob_ = JobRunner::kNoJob;  // the read whose result the list waits for
    // What the read leaves for the popup's thread.
    std::shared_ptr<Mailbox<std::vector<UsbPrinterRecord>>> readResult_ =
        std::make_shared<Mailbox<std::vector<UsbPrinterRecord>>>();
};

}  // namespace pos
