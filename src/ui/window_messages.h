// The program's own window messages, each number named once here: what the
// application's workers send the window they report to (through
// WindowMessageView), and what the windows and popups send themselves.
// The numbers lie in the range Windows leaves to applications (WM_APP,
// 0x8000, to 0xBFFF): a number below WM_APP may be one of the system's or a
// common control's own, whose lParam is a record of another kind, and such a
// message taken for one of these would read that record as this program's.
// Each is the application base plus the number it was first given, so the
// order and the gaps stay as the scenario runner and the tests know them.
// The toolkit keeps WM_APP + 1 to WM_APP + 0xFF for itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/wizard_view.h"

namespace pos {

namespace msg {

// WM_APP + 0x400: above the toolkit's own block.
inline constexpr std::uint32_t kAppBase = 0x8000 + 0x400;

// Sent to the main window (or the command line's progress window) by the
// application; wParam, lParam.
inline constexpr std::uint32_t kInstallLog = kAppBase + 752;        // 0, UiTextMessage*: a log line
inline constexpr std::uint32_t kRemovalAnimation = kAppBase + 753;  // 1 start / 0 stop
inline constexpr std::uint32_t kInstallAnimation = kAppBase + 754;  // 1 start / 0 stop
inline constexpr std::uint32_t kFinishedRow = kAppBase + 756;       // 1 show / 0 hide "hor_btn_h1"
inline constexpr std::uint32_t kRunningRow = kAppBase + 757;        // 1 show / 0 hide "hor_btn_h2"
inline constexpr std::uint32_t kPrinterButtons = kAppBase + 758;    // 1 show / 0 hide the printer buttons
inline constexpr std::uint32_t kSelectPage = kAppBase + 1020;       // page index, 0: select that page of "tab_switch"
inline constexpr std::uint32_t kInstallEnded = kAppBase + 1050;     // 0, const InstallJobEnd*: the install job's result
inline constexpr std::uint32_t kUsbPrintersRead = kAppBase + 1070;  // 0, const std::vector<UsbPrinterRecord>*: the port list's USB read

// The main window's own.
inline constexpr std::uint32_t kNextButton = kAppBase + 760;        // 1 show / 0 hide, UiTextMessage*
inline constexpr std::uint32_t kPreviousButton = kAppBase + 761;    // 1 show / 0 hide, UiTextMessage*
inline constexpr std::uint32_t kStartWatches = kAppBase + 1040;     // watches start once the window is painted
inline constexpr std::uint32_t kTestPrintAnswer = kAppBase + 1063;  // posted through the gate: a test print's boxes wait

// The popups' own, each posted by its worker to the popup through the
// window's delivery gate; what they announce waits in a mailbox the two share.
inline constexpr std::uint32_t kBluetoothSearchDone = kAppBase + 1010;  // the Bluetooth search popup: the search ended
inline constexpr std::uint32_t kProgressJobEnded = kAppBase + 1030;     // the command line's progress window: the job ended
inline constexpr std::uint32_t kNetworkPrinterFound = kAppBase + 1060;  // the network port popup: rows wait
inline constexpr std::uint32_t kNetworkSearchDone = kAppBase + 1061;    // the network port popup: the search ended
inline constexpr std::uint32_t kConnectionTested = kAppBase + 1062;     // the network port popup: a connection test's answer waits
inline constexpr std::uint32_t kUsbChooserRead = kAppBase + 1071;       // the USB chooser: the read's printers wait
inline constexpr std::uint32_t kPairingInfoLine = kAppBase + 1536;      // the pairing popup: lines wait
inline constexpr std::uint32_t kPairingPortFound = kAppBase + 1537;     // the pairing popup: the port waits

static_assert(kInstallLog >= 0x8000 + 0x100 && kPairingPortFound <= 0xBFFF, "outside the application's range");

}  // namespace msg

// The record a worker passes by address with the text-carrying messages. It
// lives on the sender's stack for the synchronous send.
struct UiTextMessage {
    std::wstring text;
    std::uint8_t red = 0;         // show in red
    std::uint8_t clear = 0;       // empty the log instead of appending
    std::uint8_t enableNext = 1;  // 1 in every record sent; enables the next button of kNextButton
};

// The application's reports as the messages above, sent synchronously to
// the window named; a window that is gone receives nothing.
class WindowMessageView final : public WizardView {
public:
    void logLine(tk::WindowHandle window, std::wstring_view text, bool red, bool clear) const override;
    void show(tk::WindowHandle window, WizardPart part, bool on) const override;
    void selectPage(tk::WindowHandle window, int page) const override;
    void installEnded(tk::WindowHandle window, const InstallJobEnd& end) const override;
    void usbPrintersRead(tk::WindowHandle window, const std::vector<UsbPrinterRecord>& printers) const override;
};

// The view every context of the program reports through.
inline const WindowMessageView kWindowMessageView;

}  // namespace pos
