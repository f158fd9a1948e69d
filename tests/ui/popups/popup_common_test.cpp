// What every popup shares: window classes and styles, the message window's
// buttons and title, and the system menu's Close ending the program.
#include <gtest/gtest.h>

#include "toolkit/headless/headless_window.h"
#include "toolkit/window/system_messages.h"
#include "ui/popups/msg_wnd.h"
#include "ui/popups/popup_fixture.h"

namespace pos {
namespace {

using namespace tk::wm;
using tk::UiDriver;
using tk::WindowImplBase;

// No members of its own; the tests use the fixture's start, dialogs, resources and scenario
// loading.
class PopupCommonTest : public test::PopupFixture {};

TEST_F(PopupCommonTest, MessageWindowConfirmsWithOneAndCancelsWithZero) {
    start();
    // Each case closes the message window one way and gives the code showMessage must return: only
    // confirm gives 1.
    const std::pair<std::function<void(UiDriver&)>, int> cases[] = {
        {[](UiDriver& ui) { ui.click(L"confirm_btn"); }, 1},
        {[](UiDriver& ui) { ui.click(L"cancel_btn"); }, 0},
        {[](UiDriver& ui) { ui.click(L"closebtn"); }, 0},
        {[](UiDriver& ui) { ui.window().sendMessage(kSysCommand, kScClose, 0); }, 0},
    };
    for (const auto& [act, code] : cases) {
        std::wstring title, message;
        // The init-capture copies the case's action because, before C++20, a lambda cannot capture
        // a structured binding.
        tk::headless::onNextModal([&, act = act](WindowImplBase& w) {
            UiDriver ui(w);
            title = ui.text(L"MessageTitle");
            message = ui.text(L"MessageText");
            act(ui);
        });
        // An empty title makes the window show the language's tip.dlgtitle text, as the next check
        // expects.
        EXPECT_EQ(dialogs().showMessage(L"", L"A POS58 printer was connected."), code);
        EXPECT_EQ(title, text(L"tip.dlgtitle"));
        EXPECT_EQ(message, L"A POS58 printer was connected.");
    }
    // Compare with the 0 taken after each popup's system-menu Close below.
    EXPECT_EQ(tk::takeHeadlessQuitCode(), -1);  // the message window's Close ends nothing
}

TEST_F(PopupCommonTest, MessageTitleFollowsTheLanguageOrTheCaller) {
    start();
    // Switches the language, so the default title is whatever that file gives the key.
    ASSERT_TRUE(resources.loadLanguage(L"lan_cn.xml"));
    std::wstring shown;
    const auto readTitle = [&](WindowImplBase& w) {
        shown = UiDriver(w).text(L"MessageTitle");
        // Closing with 0 from the handler ends showMessage without a click.
        w.close(0);
    };
    tk::headless::onNextModal(readTitle);
    (void)dialogs().showMessage(L"", L"x");
    EXPECT_EQ(shown, resources.getText(L"tip.dlgtitle"));
    tk::headless::onNextModal(readTitle);
    (void)dialogs().showMessage(L"tip.add", L"x");  // a caller's title is shown as given
    EXPECT_EQ(shown, L"tip.add");
}

// Each popup's window class, styles and its answer to the system menu's Close.
TEST_F(PopupCommonTest, PopupsHaveTheirClassesAndCloseFromTheSystemMenuEndsTheProgram) {
    // The Bluetooth scenario, so the search in the third part finds two printers.
    loadScenario("bt-office.xml");
    start();
    struct Seen {
        std::wstring className;
        std::uint32_t style = 0, exStyle = 0;
        bool stillOpen = false;
    } seen;
    // Records the class and styles, sends the system-menu Close, notes whether the window is still
    // alive, then closes it with 0 so the dialog call returns.
    const auto inspect = [&](WindowImplBase& w) {
        UiDriver ui(w);
        seen = {ui.native()->className(), ui.native()->style(), ui.native()->exStyle(), false};
        w.sendMessage(kSysCommand, kScClose, 0);
        seen.stillOpen = w.isAlive();
        w.close(0);
    };
    // The extended style the network, USB and search popups share.
    const std::uint32_t topTool = kWsExToolWindow | kWsExTopmost;
    std::wstring port;
    UsbPrinterRecord printer;

    tk::headless::onNextModal(inspect);
    EXPECT_EQ(dialogs().addNetworkPort(port), 0);
    EXPECT_EQ(seen.className, L"PopAddNet");
    EXPECT_EQ(seen.style, kWsPopup | kWsVisible);
    EXPECT_EQ(seen.exStyle, topTool);
    // The popup is still alive after the Close; the quit code of 0 shows the Close asked the
    // program to end instead.
    EXPECT_TRUE(seen.stillOpen);
    EXPECT_EQ(tk::takeHeadlessQuitCode(), 0);

    tk::headless::onNextModal(inspect);
    EXPECT_EQ(dialogs().chooseUsbPrinter(printer), 0);
    EXPECT_EQ(seen.className, L"PopShowUSB");
    EXPECT_EQ(seen.exStyle, topTool);
    EXPECT_EQ(tk::takeHeadlessQuitCode(), 0);

    // The search popup, and over it the pairing progress.
    Seen search;
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        search = {ui.native()->className(), ui.native()->style(), ui.native()->exStyle(), true};
        ui.click(L"btn_search");
        ASSERT_TRUE(ui.pumpUntil([&] { return ui.rowCount(L"listex_show_ble") == 2; }));
        ui.pickRow(L"listex_show_ble", 0);
        ui.type(L"edit_pin", L"0000");  // wrong: the progress stays open
        tk::headless::onNextModal([&](WindowImplBase& info) {
            track(info);
            // inspect runs on the progress window, so `seen` now holds the progress popup's
            // values.
            inspect(info);
        });
        ui.click(L"btn_connect_spp");
        ui.click(L"closebtn");
    });
    EXPECT_EQ(dialogs().pairBluetoothPrinter(port), 0);
    EXPECT_EQ(search.className, L"PopSearchBLE");
    EXPECT_EQ(search.exStyle, topTool);
    EXPECT_EQ(seen.className, L"PopShowInfo");
    // Unlike the other popups, the progress has a caption and a system menu and no extended style.
    EXPECT_EQ(seen.style, kWsPopup | kWsVisible | kWsClipSiblings | kWsClipChildren | kWsCaption | kWsSysMenu);
    EXPECT_EQ(seen.exStyle, 0u);
    EXPECT_EQ(tk::takeHeadlessQuitCode(), 0);

    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        seen = {ui.native()->className(), ui.native()->style(), ui.native()->exStyle(), false};
        ui.click(L"confirm_btn");
    });
    EXPECT_EQ(dialogs().showMessage(L"", L"x"), 1);
    EXPECT_EQ(seen.className, L"MsgWnd");
    // The message window is a tool window but not topmost.
    EXPECT_EQ(seen.style, kWsPopup | kWsClipChildren);
    EXPECT_EQ(seen.exStyle, kWsExToolWindow);
}

}  // namespace
}  // namespace pos
