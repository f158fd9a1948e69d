// The network port popup: a port name, the printer's address and TCP port,
// "btn_port_add" to create a Standard TCP/IP port, "btn_port_testconnect" to
// try a connection first. The connection test runs on a job that holds the
// test's shared state and the popup's gated window only, so the popup may
// close while it runs; its answer box is shown on the popup's thread.
//
// "btn_port_search" searches the subnets of the machine's adapters for
// printers; the list fills as they answer (address, port, name, state). A
// click on a row fills the fields, a second click on it soon after (a
// double click) also tests the connection. The search's job posts to the
// popup through its gate and is stopped and joined when the popup's window
// goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "base/mailbox.h"
#include "ui/popups/connection_test_popup.h"
#include "ui/popups/popup_window.h"

namespace pos {

// A sample address from the documentation range: plainly not a real printer.
inline constexpr wchar_t kSamplePrinterAddress[] = L"192.0.2.100";

class CPopAddNet final : public PopupWindow {
public:
    // portName receives the created port's name when the popup closes with 1.
    CPopAddNet(PopupContext context, std::wstring& portName);

    [[nodiscard]] std::wstring getWindowClassName() const override { return L"PopAddNet"; }
    [[nodiscard]] std::wstring getSkinFile() override { return L"pop_add_netport.xml"; }
    ~CPopAddNet() override;
    void initWindow() override;
    void onClick(tk::Notification& n) override;
    std::intptr_t handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                      bool& handled) override;

    void notify(tk::Notification& n) override;

    bool createWindow(tk::WindowHandle owner) override;

    // The state the connection test shares with its worker.
    [[nodiscard]] std::shared_ptr<ConnectionTestState> connectionTest() const { return test_.state; }
    // The printers the list shows, row by row.
    [[nodiscard]] const std::vector<discovery::FoundPrinter>& foundPrinters() const noexcept { return found_; }
    [[nodiscard]] bool searching() const noexcept { return search_.running() || searchShown_; }

    // What the search's job leaves for the popup's thread.
    using SearchMailbox = Mailbox<discovery::FoundPrinter>;

private:
    void addPort();
    void testConnection();
    void searchNetwork();
    void takeFound();
    void searchEnded();
    void rowClicked(int index);
    // The first problem of the fields shown as a message; true when all are good.
    bool fieldsAreGood(bool withName);

    std::wstring& result_;
    ConnectionTestPopup test_;
    discovery::NetworkSearchJob search_;
    std::shared_ptr<SearchMailbox> mailbox_;
    std::vector<discovery::FoundPrinter> found_;
    bool searchShown_ = false;        // the button says "searching" until the end is taken
    int lastClickedRow_ = -1;
    std::uint32_t lastClickTick_ = 0;
};

}  // namespace pos
