// The day: the settings page; a receipt printer plugged in with F9 (the
// message box); the network port popup with the printers its search finds on the
// shop's LAN, a connection test and the new port; a
// test print; the Bluetooth search, pairing and its information popup; the
// USB chooser and a test print on USB; the install with the old drivers
// removed and the finished page; another printer installed without
// restarting. The wizard then starts again on a spooler that refuses the
// printer, for a failed install and the way back to the settings page.
#include "demo/tour_steps.h"


#include "app/app_context.h"
#include "base/text.h"
#include "devices/bluetooth_search.h"
#include "toolkit/win32/automation/win32_automation.h"
#include "toolkit/window/system_messages.h"
#include "toolkit/window/window_driver.h"
#include "ui/popups/pop_add_net.h"

namespace pos::demo {
namespace {

using tk::WindowDriver;
using tk::WindowHandle;
using tk::WindowImplBase;

constexpr wchar_t kSystemBoxClass[] = L"#32770";
// The spooler refuses to create the printer: "The specified port is unknown."
constexpr Win32Error kPortUnknown = spool::kUnknownPort;

WindowImplBase* mainWindow() {
    WindowImplBase* w = tk::win32::skinnedWindow(AppContext::instance().mainWindow);
    return w && w->isAlive() ? w : nullptr;
}

// The shown skinned window of that class (a popup).
WindowImplBase* popup(const wchar_t* className) {
    for (WindowHandle h : tk::win32::visibleProgramWindows())
        if (WindowImplBase* w = tk::win32::skinnedWindow(h); w && w->getWindowClassName() == className) return w;
    return nullptr;
}

// A system message box of the program (workers show some of them).
WindowHandle systemBox() {
    for (WindowHandle h : tk::win32::visibleProgramWindows())
        if (tk::win32::windowClassName(h) == kSystemBoxClass) return h;
    return {};
}

// Presses OK on the open system message box, as the user would.
void dismissSystemBox() {
    if (WindowHandle box = systemBox()) (void)tk::postMessage(box, tk::wm::kCommand, tk::wm::kIdOk, 0);
}

WindowHandle handleOf(WindowImplBase* w) { return w ? w->handle() : WindowHandle{}; }

// Clicks a control of a window; false when the window or control is missing.
bool click(WindowImplBase* w, const wchar_t* control) { return w && WindowDriver(*w).click(control); }

bool shown(WindowImplBase* w, const wchar_t* control) { return w && WindowDriver(*w).visible(control); }

// The finished row's own Close ("btn_setup_cancel" is also in the running row).
tk::Control* finishedRowClose(WindowImplBase& w) {
    return w.paintManager().findSubControlByName(w.paintManager().findControl(L"hor_btn_h1"), L"btn_setup_cancel");
}

TourStep step(std::string name, std::function<bool()> act, std::function<bool()> ready,
              std::function<WindowHandle()> shot) {
    return TourStep{std::move(name), std::move(act), std::move(ready), std::move(shot)};
}

auto shotOfMain() { return [] { return handleOf(mainWindow()); }; }
auto shotOfPopup(const wchar_t* cls) { return [cls] { return handleOf(popup(cls)); }; }
auto shotOfBox() { return [] { return systemBox(); }; }

// The settings page's own Cancel.
tk::Control* settingsCancel(WindowImplBase& w) {
    return w.paintManager().findSubControlByName(w.paintManager().findControl(L"tab_panel_install_portList"),
                                                 L"btn_setup_cancel");
}

// Closes the main window from the finished page (or, with onSettings, from
// the settings page); the run ends with it.
TourStep closeWizard(std::string name, bool onSettings = false) {
    return step(std::move(name),
                [onSettings] {
                    WindowImplBase* w = mainWindow();
                    return w && WindowDriver(*w).click(onSettings ? settingsCancel(*w) : finishedRowClose(*w));
                },
                [] { return false; }, nullptr);
}

bool installFinished() { return !AppContext::instance().installJobRunning() && shown(mainWindow(), L"hor_btn_h1"); }

// The port list has its rows: the attached USB printers have been read.
bool portsRead() { return !AppContext::instance().usbPrintersBeingRead(); }

bool settingsShown() {
    return shown(mainWindow(), L"btn_start_install") && !shown(mainWindow(), L"tab_panel_install_installing") &&
           portsRead();
}

std::vector<TourStep> firstRun(DemoMachine& demo) {
    std::vector<TourStep> s;
    s.push_back(step("01-settings", nullptr, [] { return shown(mainWindow(), L"btn_start_install") && portsRead(); }, shotOfMain()));
    // F9, as the user presses it: the demo plugs a receipt printer in.
    s.push_back(step("02-usb-printer-plugged-in",
                     [] { return tk::postMessage(handleOf(mainWindow()), tk::wm::kKeyDown, tk::wm::kKeyF9, 0); },
                     [] { return popup(L"MsgWnd") != nullptr; }, shotOfPopup(L"MsgWnd")));
    s.push_back(step("03-port-list-refreshed", [] { return click(popup(L"MsgWnd"), L"confirm_btn"); },
                     [] { return !popup(L"MsgWnd") && portsRead(); }, shotOfMain()));
    s.push_back(step("04-network-port", [] { return click(mainWindow(), L"btn_addport_net"); },
                     [] { return popup(L"PopAddNet") != nullptr; }, shotOfPopup(L"PopAddNet")));
    s.push_back(step("04a-network-printers-found", [] { return click(popup(L"PopAddNet"), L"btn_port_search"); },
                     [] {
                         auto* w = dynamic_cast<CPopAddNet*>(popup(L"PopAddNet"));
                         return w && !w->searching() && WindowDriver(*w).rowCount(L"listex_netsearch") >= 2;
                     },
                     shotOfPopup(L"PopAddNet")));
    s.push_back(step("05-network-port-connection-test",
                     [&demo] {
                         WindowImplBase* w = popup(L"PopAddNet");
                         if (!w) return false;
                         WindowDriver d(*w);
                         return d.type(L"edit_portname", L"IP_127.0.0.1_1") && d.type(L"edit_portaddr", L"127.0.0.1") &&
                                d.type(L"edit_portnumber", decimal(demo.networkPrinterPort(L"IP_127.0.0.1"))) &&
                                d.click(L"btn_port_testconnect");
                     },
                     [] { return static_cast<bool>(systemBox()); }, shotOfBox()));
    s.push_back(step("06-network-port-filled-in", [] { dismissSystemBox(); return true; },
                     [] { return !systemBox() && popup(L"PopAddNet"); }, shotOfPopup(L"PopAddNet")));
    s.push_back(step("07-network-port-added", [] { return click(popup(L"PopAddNet"), L"btn_port_add"); },
                     [] { return !popup(L"PopAddNet") && portsRead(); }, shotOfMain()));
    s.push_back(step("08-test-print-network", [] { return click(mainWindow(), L"btn_print_test"); },
                     [] { return static_cast<bool>(systemBox()); }, shotOfBox()));
    s.push_back(step("09-bluetooth-search",
                     [] {
                         dismissSystemBox();
                         return click(mainWindow(), L"btn_addport_blue");
                     },
                     [] { return !systemBox() && popup(L"PopSearchBLE"); }, shotOfPopup(L"PopSearchBLE")));
    s.push_back(step("10-bluetooth-printers-found", [] { return click(popup(L"PopSearchBLE"), L"btn_search"); },
                     [] {
                         WindowImplBase* w = popup(L"PopSearchBLE");
                         return w && WindowDriver(*w).rowCount(L"listex_show_ble") > 0 &&
                                !processBluetoothDiscovery().searchRunning;
                     },
                     shotOfPopup(L"PopSearchBLE")));
    s.push_back(step("11-bluetooth-pairing",
                     [&demo] {
                         WindowImplBase* w = popup(L"PopSearchBLE");
                         if (!w) return false;
                         WindowDriver d(*w);
                         // The port waits until the picture is taken.
                         demo.holdBluetoothPorts(true);
                         return d.pickRow(L"listex_show_ble", 0) && d.click(L"btn_connect_spp");
                     },
                     [] { return popup(L"PopShowInfo") != nullptr; }, shotOfPopup(L"PopShowInfo")));
    s.push_back(step("12-bluetooth-port-chosen",
                     [&demo] {
                         demo.holdBluetoothPorts(false);
                         return true;
                     },
                     [] { return !popup(L"PopShowInfo") && !popup(L"PopSearchBLE") && portsRead(); }, shotOfMain()));
    s.push_back(step("13-usb-chooser", [] { return click(mainWindow(), L"btn_checked_usbport"); },
                     [] {
                         WindowImplBase* w = popup(L"PopShowUSB");
                         return w && WindowDriver(*w).rowCount(L"listex_install_show_usb") > 0;
                     },
                     shotOfPopup(L"PopShowUSB")));
    s.push_back(step("14-usb-printer-chosen",
                     [] {
                         WindowImplBase* w = popup(L"PopShowUSB");
                         if (!w) return false;
                         WindowDriver d(*w);
                         return d.pickRow(L"listex_install_show_usb", 0) && d.click(L"btn_selected_usb");
                     },
                     [] { return !popup(L"PopShowUSB") && portsRead(); }, shotOfMain()));
    s.push_back(step("15-test-print-usb", [] { return click(mainWindow(), L"btn_print_test"); },
                     [] { return static_cast<bool>(systemBox()); }, shotOfBox()));
    s.push_back(step("16-installing",
                     [] {
                         dismissSystemBox();
                         WindowImplBase* w = mainWindow();
                         if (!w) return false;
                         WindowDriver d(*w);
                         // Old drivers of the model go first.
                         if (!d.selected(L"option_delete_olddriver") && !d.click(L"option_delete_olddriver")) return false;
                         return d.click(L"btn_start_install");
                     },
                     [] { return shown(mainWindow(), L"tab_panel_install_installing"); }, shotOfMain()));
    s.push_back(step("17-finished", nullptr, installFinished, shotOfMain()));
    // The second printer of the counter, without starting the program again.
    s.push_back(step("18-another-printer", [] { return click(mainWindow(), L"btn_setup_another"); }, settingsShown,
                     shotOfMain()));
    s.push_back(step("19-second-install",
                     [] {
                         WindowImplBase* w = mainWindow();
                         return w && WindowDriver(*w).pickRow(L"listex_install_modelchild", 1) &&
                                WindowDriver(*w).click(L"btn_start_install");
                     },
                     installFinished, shotOfMain()));
    s.push_back(closeWizard("20-close"));
    return s;
}

std::vector<TourStep> secondRun() {
    std::vector<TourStep> s;
    s.push_back(step("21-settings-again", nullptr, [] { return shown(mainWindow(), L"btn_start_install") && portsRead(); },
                     shotOfMain()));
    s.push_back(step("22-failed-install", [] { return click(mainWindow(), L"btn_start_install"); }, installFinished,
                     shotOfMain()));
    // Back: the same model and port, ready for another try.
    s.push_back(step("23-back", [] { return click(mainWindow(), L"btn_setup_another"); }, settingsShown,
                     shotOfMain()));
    s.push_back(closeWizard("24-close", true));
    return s;
}

}  // namespace

std::vector<TourRun> technicianDay(DemoMachine& demo) {
    std::vector<TourRun> runs;
    runs.push_back(TourRun{nullptr, firstRun(demo)});
    // The next visit: the spooler refuses to create the printer.
    runs.push_back(TourRun{[&demo] {
                               std::lock_guard lock(demo.machine().mutex);
                               demo.machine().faults.add(sim::FaultRule{L"AddPrinterW", L"", kPortUnknown, -1, 0});
                           },
                           secondRun()});
    return runs;
}

}  // namespace pos::demo
