// The wizard as the product starts it (real platform, Win32 toolkit, the
// skin archive in the program's resource), for screenshots under Wine:
// --page 1 shows the installing page as a finished install leaves it.
//   wizard_shot.exe [--page 0|1] [--quit-after MS]
#include <chrono>
#include <string>
#include <thread>

#include "app/app_context.h"
#include "app/entry.h"
#include "ui/window_messages.h"
#include "platform/win32/win32_platform.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/win32_toolkit.h"
#include "toolkit/window/system_messages.h"
#include "ui/main_window/main_window.h"

namespace {

using namespace pos;

struct Options {
    int page = 0;
    int quitAfterMs = 0;
};

Options parse(int argc, wchar_t** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::wstring a = argv[i];
        if (a == L"--page") o.page = std::stoi(argv[++i]);
        else if (a == L"--quit-after") o.quitAfterMs = std::stoi(argv[++i]);
    }
    return o;
}

void log(CMainWnd& w, const wchar_t* text, bool red) {
    UiTextMessage line{text, static_cast<std::uint8_t>(red ? 1 : 0), 0, 1};
    w.sendMessage(msg::kInstallLog, 0, reinterpret_cast<std::intptr_t>(&line));
}

class ShotWindow final : public MainWindowHost {
public:
    ShotWindow(const Options& options, AppContext& context, tk::MessageBoxes& boxes)
        : options_(options), context_(context), window_(context, boxes) {}
    ~ShotWindow() override {
        if (timer_.joinable()) timer_.join();
    }

    void create(std::wstring_view name, std::uint32_t style, std::uint32_t exStyle, int x, int y, int w,
                int h) override {
        if (!window_.create(tk::WindowHandle{}, name, style, exStyle, x, y, w, h)) return;
        if (options_.page == 1) showFinishedInstall();
        if (options_.quitAfterMs > 0) {
            timer_ = std::thread([target = window_.handle(), ms = options_.quitAfterMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                tk::postMessage(target, tk::wm::kClose, 0, 0);
            });
        }
    }
    void centerWindow() override { window_.centerWindow(); }

private:
    // What the window shows after a successful install, without installing.
    void showFinishedInstall() {
        window_.sendMessage(msg::kSelectPage, 1);
        log(window_, L"Start install driver(RX-POS58)", false);
        log(window_, L"Driver installation successful", false);
        log(window_, L"Successfully installed printer", false);
        window_.sendMessage(msg::kInstallAnimation, 0);
        window_.sendMessage(msg::kFinishedRow, 1);
        window_.sendMessage(msg::kRunningRow, 0);
        window_.sendMessage(msg::kPrinterButtons, 1);
    }

    Options options_;
    AppContext& context_;
    CMainWnd window_;
    std::thread timer_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    tk::installWindowBackend(tk::win32::windowBackend());
    static win32::Win32Platform platform;
    static tk::Win32Toolkit toolkit;
    const Options options = parse(argc, argv);
    static AppContext context(AppServices{platform.platform(), toolkit.resources(), kWindowMessageView});
    EntryServices services{platform.platform(), toolkit,
                           [&options] { return std::make_unique<ShotWindow>(options, context, toolkit.messageBoxes()); },
                           context};
    return runInstaller(services, nullptr);
}
