// The wizard on the real Windows platform (under Wine in the test command):
// it comes up on the settings page with the system's own ports.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "app/app_context.h"
#include "app/entry.h"
#include "catalog/model_catalog.h"
#include "platform/win32/win32_platform.h"
#include "ports/port_inventory.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/container.h"
#include "toolkit/message_box.h"
#include "toolkit/win32/win32_toolkit.h"
#include "platform/win32/windows_api.h"
#include "ui/main_window/main_window.h"
#include "ui/window_messages.h"

namespace pos {
namespace {

// Boxes the window would show, kept instead of shown.
class KeptBoxes final : public tk::MessageBoxes {
public:
    int show(tk::WindowHandle, const std::wstring& text, const std::wstring&, std::uint32_t) override {
        texts.push_back(text);
        return 1;
    }
    std::vector<std::wstring> texts;
};

win32::Win32Platform& thePlatform() {
    static win32::Win32Platform platform;
    return platform;
}

tk::Win32Toolkit& theToolkit() {
    static tk::Win32Toolkit toolkit;
    return toolkit;
}

TEST(WizardWin32Test, SettingsPageListsTheSystemsPorts) {
    win32::Win32Platform& platform = thePlatform();
    tk::Win32Toolkit& toolkit = theToolkit();
    ASSERT_TRUE(openResourceArchive(platform.platform().resources, toolkit));
    AppContext context(AppServices{platform.platform(), toolkit.resources(), kWindowMessageView});
    context.languages.emplace(kLangEnglish, LanguageEntry{kLangEnglish, L"lan_en.xml"});
    KeptBoxes boxes;
    CMainWnd window(context, boxes);
    ASSERT_TRUE(window.create(tk::WindowHandle{}, L"printer driver", 0x00CF0000, 0, 0, 0, 560, 400));
    // The rows come when the read of the attached USB printers has answered.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (context.usbPrintersBeingRead() && std::chrono::steady_clock::now() < deadline) {
        MSG message{};
        if (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        } else {
            ::Sleep(1);
        }
    }
    ASSERT_FALSE(context.usbPrintersBeingRead());

    std::vector<PortEntry> expected;
    Platform& p = platform.platform();
    ListPorts(p.spoolerPorts, {p.deviceSetup, p.registry}, expected);
    ASSERT_FALSE(expected.empty()) << "the system lists no usable port";
    auto* combo = window.paintManager().find<tk::Combo>(L"cbox_port_list");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), static_cast<int>(expected.size()));
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_EQ(combo->itemAt(i)->text().substr(0, expected[static_cast<std::size_t>(i)].name.size()),
                  expected[static_cast<std::size_t>(i)].name);
    EXPECT_GE(combo->curSel(), 0);
    EXPECT_EQ(context.settings.portName, expected[static_cast<std::size_t>(combo->curSel())].name);
    EXPECT_EQ(context.pageSwitch.window, window.handle());
    auto* pages = window.paintManager().find<tk::TabLayout>(L"tab_switch");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(boxes.texts.empty());
}

// The session's end while a job runs, as Windows sends it to the real
// window: WM_QUERYENDSESSION is refused, and WM_ENDSESSION returns only when
// the job has let go, while the job's own sends to the window are handled
// meanwhile (a window that simply waited would wait for itself).
TEST(WizardWin32Test, TheSessionsEndWaitsForTheJobAndHandlesItsMessages) {
    win32::Win32Platform& platform = thePlatform();
    tk::Win32Toolkit& toolkit = theToolkit();
    ASSERT_TRUE(openResourceArchive(platform.platform().resources, toolkit));
    AppContext context(AppServices{platform.platform(), toolkit.resources(), kWindowMessageView});
    context.languages.emplace(kLangEnglish, LanguageEntry{kLangEnglish, L"lan_en.xml"});
    KeptBoxes boxes;
    CMainWnd window(context, boxes);
    ASSERT_TRUE(window.create(tk::WindowHandle{}, L"printer driver", 0x00CF0000, 0, 0, 0, 560, 400));
    const HWND hwnd = static_cast<HWND>(window.handle().native);
    Session& session = platform.platform().session;

    // No job: the session may end.
    EXPECT_FALSE(session.sessionEndHeld());
    EXPECT_NE(::SendMessageW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);

    std::unique_ptr<SessionEndHold> hold = session.holdSessionEnd();
    EXPECT_TRUE(session.sessionEndHeld());
    EXPECT_EQ(::SendMessageW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);

    std::atomic<bool> sentDuringTheWait{false};
    std::thread job([&] {
        ::Sleep(300);
        UiTextMessage line;
        line.text = L"a line of the job";
        (void)::SendMessageW(hwnd, msg::kInstallLog, 0, reinterpret_cast<LPARAM>(&line));
        sentDuringTheWait = true;
        hold.reset();
    });
    const DWORD start = ::GetTickCount();
    (void)::SendMessageW(hwnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    const DWORD waited = ::GetTickCount() - start;
    const bool handledBeforeTheReturn = sentDuringTheWait.load();
    job.join();
    EXPECT_TRUE(handledBeforeTheReturn);
    EXPECT_FALSE(session.sessionEndHeld());
    EXPECT_GE(waited, 250u);
    EXPECT_LT(waited, 15000u);
    window.close(0);
}

}  // namespace
}  // namespace pos
