// The toolkit gallery: the skin's main layout and its popup layouts in real
// windows, filled with sample data. tests/toolkit/win32/gallery.sh runs it
// under Wine and takes screenshots.
//   toolkit_gallery.exe [--page 0|1] [--lang en|cn] [--popup msg|addnet|ble|info|usb]
//                       [--stress] [--tab N] [--quit-after MS]
#include <chrono>
#include <string>
#include <thread>

#include "app/entry.h"
#include "platform/win32/win32_platform.h"
#include "gallery_windows.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/win32_toolkit.h"
#include "toolkit/window/system_messages.h"

namespace {

using namespace pos;
using namespace pos::tk;

// Defaults are the English language file, no popup, no Tab presses and no quit timer, so the
// gallery runs until it is closed.
struct Options {
    gallery::Sample sample;
    std::wstring popup;
    int quitAfterMs = 0;
    int tabs = 0;  // Tab presses once the windows are up (shows the focus)
    std::wstring language = L"lan_en.xml";
};

// Unknown flags, and a flag missing its value, are skipped. std::stoi throws on a non-numeric
// value, and nothing here catches it. For example, "--lang cn" becomes lan_cn.xml.
Options parse(int argc, wchar_t** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == L"--page" && hasValue) o.sample.page = std::stoi(argv[++i]);
        else if (a == L"--lang" && hasValue) o.language = std::wstring(L"lan_") + argv[++i] + L".xml";
        else if (a == L"--popup" && hasValue) o.popup = argv[++i];
        else if (a == L"--stress") o.sample.stress = true;
        else if (a == L"--tab" && hasValue) o.tabs = std::stoi(argv[++i]);
        else if (a == L"--quit-after" && hasValue) o.quitAfterMs = std::stoi(argv[++i]);
    }
    return o;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // The backend is installed before anything creates a window.
    pos::tk::installWindowBackend(pos::tk::win32::windowBackend());
    // These are function-local statics, so they live until the program exits.
    static pos::win32::Win32Platform platform;
    static pos::tk::Win32Toolkit toolkit;
    const Options options = parse(argc, argv);
    toolkit.setInstance(nullptr);
    pos::openResourceArchive(platform.platform().resources, toolkit);
    // The chosen language file is loaded after the archive is open, because it is read from the
    // archive.
    toolkit.resources().loadLanguage(options.language);

    auto main = gallery::makeMainWindow(toolkit.resources(), platform.platform(), options.sample);
    // If the main window fails to create, the program returns 1 before any popup is made or the
    // loop runs.
    if (!main->create({}, L"Toolkit gallery", wm::kWsPopup | wm::kWsVisible | wm::kWsClipChildren, 0, 0, 0, 0, 0)) return 1;
    main->centerWindow();
    std::unique_ptr<WindowImplBase> popup;
    if (!options.popup.empty()) {
        popup = gallery::makePopup(options.popup, toolkit.resources(), options.sample);
        // An unknown popup key gives null from makePopup and the same exit code, 1.
        if (!popup || !popup->create(main->handle(), L"Popup", wm::kWsPopup | wm::kWsClipChildren, wm::kWsExToolWindow)) return 1;
        popup->centerWindow();
        popup->showWindow(true);
    }
    // Tab presses go to the popup when one is open, since it sits in front of the main window.
    const WindowHandle front = popup ? popup->handle() : main->handle();
    // The key presses are posted, not sent, so they are handled only once the message loop runs,
    // after both windows exist.
    for (int i = 0; i < options.tabs; ++i) postMessage(front, 0x0100 /* WM_KEYDOWN */, 0x09 /* VK_TAB */, 0);
    std::thread timer;
    if (options.quitAfterMs > 0) {
        const WindowHandle target = main->handle();
        // The handle is captured by value, and the close is posted to the main window. Its destroy
        // handler posts the quit that ends runMessageLoop.
        timer = std::thread([target, ms = options.quitAfterMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            postMessage(target, wm::kClose, 0, 0);
        });
    }
    toolkit.runMessageLoop();
    // If the user closes the window first, join waits out the rest of the timer's sleep.
    if (timer.joinable()) timer.join();
    return 0;
}
