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

WindowImplBase* mainWindow(const AppContext& app) {
    WindowImplBase* w = tk::win32::skinnedWindow(app.mainWindow);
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

auto shotOfMain(const AppContext& app) { return [&app] { return handleOf(mainWindow(app)); }; }
auto shotOfPopup(const wchar_t* cls) { return [cls] { return handleOf(popup(cls)); }; }
auto shotOfBox() { return [] { return systemBox(); }; }

// The settings page's own Cancel.
tk::Control* settingsCancel(WindowImplBase& w) {
    return w.paintManager().findSubControlByName(w.paintManager().findControl(L"tab_panel_install_portList"),
                                                 L"btn_setup_cancel");
}

// Closes the main window from the finished page (or, with onSettings, from
// the settings page); the run ends with it.
TourStep closeWizard(const AppContext& app, std::string name, bool onSettings = false) {
    return step(std::move(name),
                [&app, onSettings] {
                    WindowImplBase* w = mainWindow(app);
                    return w && WindowDriver(*w).click(onSettings ? settingsCancel(*w) : finishedRowClose(*w));
                },
                [] { return false; }, nullptr);
}

bool installFinished(const AppContext& app) {
    return !app.installJobRunning() && shown(mainWindow(app), L"hor_btn_h1");
}

// The port list has its rows: the attached USB printers have been read.
bool portsRead(const AppContext& app) { return !app.usbPrintersBeingRead(); }

bool settingsShown(const AppContext& app) {
    return shown(mainWindow(app), L"btn_start_install") && !shown(mainWindow(app), L"tab_panel_install_installing") &&
           portsRead(app);
}

std::vector<TourStep> firstRun(DemoMachine& demo, const AppContext& app) {
    std::vector<TourStep> s;
    s.push_back(step("01-settings", nullptr,
                     [&app] { return shown(mainWindow(app), L"btn_start_install") && portsRead(app); },
                     shotOfMain(app)));
    // F9, as the user presses it: the demo plugs a receipt printer in.
    s.push_back(step("02-usb-printer-plugged-in",
                     [&app] { return tk::postMessage(handleOf(mainWindow(app)), tk::wm::kKeyDown, tk::wm::kKeyF9, 0); },
                     [] { return popup(L"MsgWnd") != nullptr; }, shotOfPopup(L"MsgWnd")));
    s.push_back(step("03-port-list-refreshed", [] { return click(popup(L"MsgWnd"), L"confirm_btn"); },
                     [&app] { return !popup(L"MsgWnd") && portsRead(app); }, shotOfMain(app)));
    s.push_back(step("04-network-port", [&app] { return click(mainWindow(app), L"btn_addport_net"); },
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
                     [&app] { return !popup(L"PopAddNet") && portsRead(app); }, shotOfMain(app)));
    s.push_back(step("08-test-print-network", [&app] { return click(mainWindow(app), L"btn_print_test"); },
                     [] { return static_cast<bool>(systemBox()); }, shotOfBox()));
    s.push_back(step("09-bluetooth-search",
                     [&app] {
                         dismissSystemBox();
                         return click(mainWindow(app), L"btn_addport_blue");
                     },
                     [] { return !systemBox() && popup(L"PopSearchBLE"); }, shotOfPopup(L"PopSearchBLE")));
    s.push_back(step("10-bluetooth-printers-found", [] { return click(popup(L"PopSearchBLE"), L"btn_search"); },
                     [&app] {
                         WindowImplBase* w = popup(L"PopSearchBLE");
                         return w && WindowDriver(*w).rowCount(L"listex_show_ble") > 0 &&
                                !app.bluetoothDiscovery.searchRunning;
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
                     [&app] { return !popup(L"PopShowInfo") && !popup(L"PopSearchBLE") && portsRead(app); },
                     shotOfMain(app)));
    s.push_back(step("13-usb-chooser", [&app] { return click(mainWindow(app), L"btn_checked_usbport"); },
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
                     [&app] { return !popup(L"PopShowUSB") && portsRead(app); }, shotOfMain(app)));
    s.push_back(step("15-test-print-usb", [&app] { return click(mainWindow(app), L"btn_print_test"); },
                     [] { return static_cast<bool>(systemBox()); }, shotOfBox()));
    s.push_back(step("16-installing",
                     [&app] {
                         dismissSystemBox();
                         WindowImplBase* w = mainWindow(app);
                         if (!w) return false;
                         WindowDriver d(*w);
                         // Old drivers of the model go first.
                         if (!d.selected(L"option_delete_olddriver") && !d.click(L"option_delete_olddriver")) return false;
                         return d.click(L"btn_start_install");
                     },
                     [&app] { return shown(mainWindow(app), L"tab_panel_install_installing"); }, shotOfMain(app)));
    s.push_back(step("17-finished", nullptr, [&app] { return installFinished(app); }, shotOfMain(app)));
    // The second printer of the counter, without starting the program again.
    s.push_back(step("18-another-printer", [&app] { return click(mainWindow(app), L"btn_setup_another"); },
                     [&app] { return settingsShown(app); }, shotOfMain(app)));
    s.push_back(step("19-second-install",
                     [&app] {
                         WindowImplBase* w = mainWindow(app);
                         return w && WindowDriver(*w).pickRow(L"listex_install_modelchild", 1) &&
                                WindowDriver(*w).click(L"btn_start_install");
                     },
                     [&app] { return installFinished(app); }, shotOfMain(app)));
    s.push_back(closeWizard(app, "20-close"));
    return s;
}

std::vector<TourStep> secondRun(const AppContext& app) {
    std::vector<TourStep> s;
    s.push_back(step("21-settings-again", nullptr,
                     [&app] { return shown(mainWindow(app), L"btn_start_install") && portsRead(app); },
                     shotOfMain(app)));
    s.push_back(step("22-failed-install", [&app] { return click(mainWindow(app), L"btn_start_install"); },
                     [&app] { return installFinished(app); }, shotOfMain(app)));
    // Back: the same model and port, ready for another try.
    s.push_back(step("23-back", [&app] { return click(mainWindow(app), L"btn_setup_another"); },
                     [&app] { return settingsShown(app); }, shotOfMain(app)));
    s.push_back(closeWizard(app, "24-close", true));
    return s;
}

}  // namespace

std::vector<TourRun> technicianDay(DemoMachine& demo, AppContext& context) {
    std::vector<TourRun> runs;
    runs.push_back(TourRun{nullptr, firstRun(demo, context)});
    // The next visit: the spooler refuses to create the printer.
    runs.push_back(TourRun{[&demo] {
                               std::lock_guard lock(demo.machine().mutex);
                               demo.machine().faults.add(sim::FaultRule{L"AddPrinterW", L"", kPortUnknown, -1, 0});
                           },
                           secondRun(context)});
    return runs;
}

}  // namespace pos::demo
