// The popups in real windows over the skin's main window, each filled from
// a simulated machine, for screenshots under Wine
// (tests/ui/popups/win32/popup_screenshots.sh).
//   popup_gallery.exe --popup msg|net|ble|info|usb|progress [--lang en|cn] [--quit-after MS]
#include <chrono>
#include <string>
#include <thread>

#include "app/app_context.h"
#include "app/entry.h"
#include "base/text.h"
#include "ui/window_messages.h"
#include "devices/bluetooth_settings.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_machine.h"
#include "platform/win32/win32_platform.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/win32_toolkit.h"
#include "toolkit/window/system_messages.h"
#include "ui/popups/msg_wnd.h"
#include "ui/popups/pop_add_net.h"
#include "ui/popups/pop_search_spp.h"
#include "ui/popups/pop_show_info.h"
#include "ui/popups/pop_show_usb.h"
#include "ui/popups/progress_wnd.h"

namespace {

using namespace pos;
using namespace pos::tk;

// A PC with two USB printers and Bluetooth printers in range; the printer
// chosen for pairing gets no serial port, so its progress stays open.
constexpr char kMachine[] = R"(<machine>
  <devices><controller name="xhci">
    <printer port="1" vid="0485" pid="0055" product="POS-80 Receipt" child="USB001"/>
    <printer port="2" vid="0416" pid="5011" product="&#x70ED;&#x654F;&#x5C0F;&#x7968;&#x6253;&#x5370;&#x673A;" child="USB002"/>
  </controller></devices>
  <spoolerports><port name="USB001"/><port name="USB002"/></spoolerports>
  <bluetooth radios="1">
    <device name="RPP02N" address="00-1B-10-5A-3C-0F" cod="0x40680" pin="8767"/>
  </bluetooth>
</machine>)";

// Owner window built from the skin's main layout, so each popup is shown over the product's main
// window.
class GalleryOwner : public WindowImplBase {
public:
    using WindowImplBase::WindowImplBase;
    std::wstring getWindowClassName() const override { return L"PopupGalleryOwner"; }
    std::wstring getSkinFile() override { return L"XML_MAIN"; }
};

// Returns the value that follows the first matching flag, e.g. "--lang cn" gives "cn". The bound i
// + 1 < argc skips a flag given as the last argument, so that flag falls back too.
std::wstring argument(int argc, wchar_t** argv, const std::wstring& name, const std::wstring& fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name) return argv[i + 1];
    return fallback;
}

// A discovered device where only name and address vary; each one is given the printer class of
// device.
BluetoothDeviceInfo printer(const wchar_t* name, std::uint64_t address) {
    BluetoothDeviceInfo d;
    d.name = name;
    d.address = address;
    d.classOfDevice = kPrinterClassOfDevice;
    return d;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // The Win32 backend must be installed before any window below is created.
    tk::installWindowBackend(tk::win32::windowBackend());
    // Static, so these objects stay alive until the program itself ends, after wmain returns.
    static sim::SimMachine machine;
    static Win32Toolkit toolkit;
    std::wstring error;
    // Exit codes: 2 when the scenario fails to load, 3 when the resource archive cannot be opened,
    // 1 when the owner window cannot be created.
    if (!sim::loadScenario(machine, kMachine, ".", error)) return 2;
    toolkit.setInstance(nullptr);
    // The skin comes from this program's own resource 129, as in the product.
    static pos::win32::Win32Platform real;
    // Resources come from the real Win32 platform, while every service the popups use comes from
    // the simulated machine.
    if (!openResourceArchive(real.platform().resources, toolkit)) return 3;
    // Picks lan_en.xml or lan_cn.xml from --lang; the result of loading is not checked.
    toolkit.resources().loadLanguage(L"lan_" + argument(argc, argv, L"--lang", L"en") + L".xml");
    static AppContext app(AppServices{machine.platform(), toolkit.resources(), kWindowMessageView});
    const PopupContext context{app, toolkit.messageBoxes()};

    GalleryOwner owner(toolkit.resources());
    if (!owner.create({}, L"Popup gallery", wm::kWsPopup | wm::kWsVisible | wm::kWsClipChildren, 0)) return 1;
    owner.centerWindow();

    // Zero, the default, or any negative value starts no timer.
    const int quitAfter = std::stoi(argument(argc, argv, L"--quit-after", L"0"));
    std::thread timer;
    if (quitAfter > 0)
        timer = std::thread([target = owner.handle(), quitAfter] {
            std::this_thread::sleep_for(std::chrono::milliseconds(quitAfter));
            // Closing the owner takes the popup with it.
            postMessage(target, wm::kClose, 0, 0);
        });

    const std::wstring which = argument(argc, argv, L"--popup", L"msg");
    std::wstring port;
    UsbPrinterRecord usb;
    BluetoothDiscovery discovery;
    if (which == L"msg") {
        (void)ShowMessageWindow(context, owner.handle(), L"", L"A POS-80 printer was connected. Use its port?");
    } else if (which == L"net") {
        CPopAddNet popup(context, port);
        (void)popup.open(owner.handle());
    } else if (which == L"ble") {
        // The first entry uses the same address as the scenario's RPP02N device; the other two
        // exist only in this list.
        discovery.discoveredBluetoothDevices = {printer(L"RPP02N", 0x001B105A3C0Full),
                                                printer(L"MLP-80 Label", 0xA4C138000001ull),
                                                printer(L"热敏打印机 BT-58", 0xA4C138000002ull)};
        discovery.searchRunning = true;
        CPopSearchSPP popup(context, discovery, port);
        // The window is created first so the search-done message has a target. showModal then runs
        // it with that message already queued.
        if (popup.createWindow(owner.handle())) {
            (void)popup.postMessage(msg::kBluetoothSearchDone);
            (void)popup.showModal();
        }
    } else if (which == L"info") {
        // The PIN given is the one the scenario sets for RPP02N.
        CPopShowInfo popup(context, L"8767", printer(L"RPP02N", 0x001B105A3C0Full));
        (void)popup.open(owner.handle());
    } else if (which == L"usb") {
        CPopShowUSB popup(context, usb);
        (void)popup.open(owner.handle());
    } else if (which == L"progress") {
        // The command line's window stands alone; its job sends two log
        // lines, the last in red, and ends when the gallery should quit.
        owner.showWindow(false);
        const auto window = makeProgressWindow(app, toolkit.messageBoxes());
        const std::wstring running = toolkit.resources().getText(L"cli.progress.install");
        // When showRunning fails, no job runs and the window is never shown.
        if (window->showRunning(fillFormat(running, {L"RX-POS58", L"USB001"}))) {
            // The job captures the window by reference, so it is joined before window goes out of
            // scope.
            std::thread job([&window, quitAfter] {
                kWindowMessageView.logLine(window->logWindow(), L"Driver name:RX-POS58", false, false);
                kWindowMessageView.logLine(
                    window->logWindow(),
                    L"Installation failed with error message:The printer name is invalid.\r\n(1801)", true, false);
                // The job ends 500 ms before the quit time, e.g. 2500 ms for --quit-after 3000, or
                // after 3 s without it. A quit time below 500 gives a negative wait, which
                // sleep_for returns from at once.
                std::this_thread::sleep_for(std::chrono::milliseconds(quitAfter > 0 ? quitAfter - 500 : 3000));
                window->jobEnded();
            });
            // Blocks until the window closes; the window closes itself once jobEnded has run.
            window->runUntilClosed();
            job.join();
        }
    }
    // With --quit-after, the program always waits out the full timer, even when the popup closed
    // earlier.
    if (timer.joinable()) timer.join();
    return 0;
}
