// The Bluetooth search popup: "btn_search" runs a search on a worker that
// posts its end (message 1010) to the popup through the window's gate (only
// while the search state's searchRunning is set, which the popup clears when
// it closes); a row and "btn_connect_spp" pair the chosen printer through the
// progress popup and hand its serial port on.
#pragma once

#include <string>
#include <vector>

#include "app/app_context.h"
#include "ui/popups/popup_window.h"

namespace pos {

class CPopSearchSPP final : public PopupWindow {
public:
    // portName receives the paired printer's serial port ("COM5:") when the
    // popup closes with 1.
    CPopSearchSPP(PopupContext context, BluetoothDiscovery& discovery, std::wstring& portName);
    ~CPopSearchSPP() override;

    [[nodiscard]] std::wstring getWindowClassName() const override { return L"PopSearchBLE"; }
    [[nodiscard]] std::wstring getSkinFile() override { return L"pop_search_ble.xml"; }
    void notify(tk::Notification& n) override;
    void onClick(tk::Notification& n) override;
    std::intptr_t handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                      bool& handled) override;

    bool createWindow(tk::WindowHandle owner) override;
    [[nodiscard]] int selection() const noexcept { return selection_; }

private:
    void search();
    void connect();
    void rebuildList();

    BluetoothDiscovery& discovery_;
    JobRunner::JobId searchJob_ = JobRunner::kNoJob;  // stopped when the popup goes
    std::wstring& result_;
    std::vector<BluetoothDeviceInfo> devices_;  // what the list shows, row by row
    int selection_ = -1;
};

}  // namespace pos
