// The custom messages workers send to the main window (wParam, lParam).
#pragma once

#include <cstdint>

namespace pos::msg {

inline constexpr std::uint32_t kInstallLog = 752;          // 0, UiTextMessage*: a log line
inline constexpr std::uint32_t kRemovalAnimation = 753;    // 1 start / 0 stop
inline constexpr std::uint32_t kInstallAnimation = 754;    // 1 start / 0 stop
inline constexpr std::uint32_t kFinishedRow = 756;         // 1 show / 0 hide "hor_btn_h1"
inline constexpr std::uint32_t kRunningRow = 757;          // 1 show / 0 hide "hor_btn_h2"
inline constexpr std::uint32_t kPrinterButtons = 758;      // 1 show / 0 hide the printer buttons
inline constexpr std::uint32_t kNextButton = 760;          // 1 show / 0 hide, UiTextMessage*
inline constexpr std::uint32_t kPreviousButton = 761;      // 1 show / 0 hide, UiTextMessage*
inline constexpr std::uint32_t kBluetoothSearchDone = 1010;  // private to the Bluetooth search popup
inline constexpr std::uint32_t kSelectPage = 1020;         // page index, 0: select that page of "tab_switch"
inline constexpr std::uint32_t kProgressJobEnded = 1030;   // private to the command line's progress window
inline constexpr std::uint32_t kNetworkPrinterFound = 1060;  // private to the network port popup: rows wait
inline constexpr std::uint32_t kNetworkSearchDone = 1061;    // private to the network port popup: the search ended
inline constexpr std::uint32_t kStartWatches = 1040;       // private to the main window: watches start once it is painted
inline constexpr std::uint32_t kInstallEnded = 1050;       // 0, const InstallJobEnd*: the install job's result
inline constexpr std::uint32_t kUsbPrintersRead = 1070;    // 0, const std::vector<UsbPrinterRecord>*: the port list's USB read
inline constexpr std::uint32_t kUsbChooserRead = 1071;     // private to the USB chooser: the same for its list

}  // namespace pos::msg
