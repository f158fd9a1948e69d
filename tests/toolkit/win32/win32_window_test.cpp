// The Win32 backend in real windows (under Wine on the build machine): a
// layout loads into a window of the layout's size, controls are found by
// name, sends from a worker are handled on the window's thread, the native
// edit and rich edit follow their controls (the rich edit inside its border
// at every DPI), device-interface notifications
// register and their header decodes. Fails where no window can be made (no
// display): the test must run on a display.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/skin_files.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/rich_edit.h"
#include "toolkit/win32/automation/win32_automation.h"
#include "toolkit/window/device_notifications.h"
#include "toolkit/window/system_messages.h"
#include "toolkit/window/window_impl_base.h"
#include "ui/window_messages.h"

namespace pos::tk::test {
namespace {

// The root's inset of 10 and the 30-high first row put the 100-wide ok button at 10,10 to 110,40
// in layout units; the rich edit has a 1-pixel border that the DPI test measures against.
constexpr char kLayout[] = R"(<Window size="400,300" caption="0,0,0,30" roundcorner="4,4" bkcolor="#FFFFFFFF">
 <Font id="0" name="Tahoma" size="13" default="true"/>
 <VerticalLayout name="root" inset="10,10,10,10" childpadding="5">
   <HorizontalLayout height="30"><Button name="ok" text="OK" width="100" bkcolor="#FF3b9fe1"/><Label name="title" text="tip.yes" resourcetext="true"/></HorizontalLayout>
   <Edit name="port" text="9100" numberonly="true" maxchar="6" height="26"/>
   <RichEdit name="log" readonly="true" vscrollbar="true" bordersize="1" bordercolor="#FFd0d0d0"/>
 </VerticalLayout>
</Window>)";

// Answers two custom messages itself, recording the thread that handled the first and the decoded
// device changes, and passes every other message to the base class.
class Window : public WindowImplBase {
public:
    using WindowImplBase::WindowImplBase;
    std::wstring getWindowClassName() const override { return L"ToolkitTestWnd"; }
    std::wstring getSkinFile() override { return L"layout.xml"; }
    std::intptr_t handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                      bool& handled) override {
        if (message == msg::kInstallLog) {
            handledOn = std::this_thread::get_id();
            handled = true;
            // lParam points to an int owned by the sender; the reply is that int plus one, so the
            // worker's 41 comes back as 42.
            return *reinterpret_cast<int*>(lParam) + 1;
        }
        if (message == wm::kDeviceChange) {
            // A header that does not decode is not recorded, but the message is still answered
            // with 1.
            if (auto change = decodeDeviceChange(lParam)) changes.push_back(*change);
            handled = true;
            return 1;
        }
        return WindowImplBase::handleCustomMessage(message, wParam, lParam, handled);
    }
    std::thread::id handledOn;
    std::vector<DeviceChange> changes;
};

class Win32WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The English text table lets the label's "tip.yes" show as "Yes".
        archive = pos::test::buildArchive({{"layout.xml", kLayout}, {"lan_en.xml", pos::test::readSkinFile("lan_en.xml")}});
        ASSERT_TRUE(resources.setResourceZip(archive));
        ASSERT_TRUE(resources.loadLanguage(L"lan_en.xml"));
        // The window is asked for 50 by 50; the layout test then expects the layout's 400 by 300
        // to win. A window that cannot be made fails the test instead of skipping it.
        if (!window.create({}, L"toolkit test", wm::kWsPopup, 0, 100, 100, 50, 50))
            FAIL() << "no window could be created (no display)";
    }
    std::vector<std::uint8_t> archive;
    ResourceManager resources;
    // Declared after resources, so resources is built before the window and outlives it.
    Window window{resources};
};

TEST_F(Win32WindowTest, LayoutSizeWinsAndControlsAreFoundByName) {
    CPaintManagerUI& m = window.paintManager();
    const Rect r = window.native()->windowRect();
    // Expected sizes go through the paint manager's scale, so the test holds at any DPI.
    EXPECT_EQ(r.width(), m.scale(400));
    EXPECT_EQ(r.height(), m.scale(300));
    // The layout names the button "ok"; finding it as "OK" relies on name lookups ignoring case.
    ASSERT_NE(m.findControl(L"OK"), nullptr);
    EXPECT_EQ(m.findControl(L"title")->displayText(), L"Yes");
    window.showWindow(true, false);
    window.sendMessage(0x000F);  // a paint pass over every control
    m.layoutIfNeeded();
    // The position is checked after a paint pass and a layout, once the window is shown.
    EXPECT_EQ(m.findControl(L"ok")->pos(), m.scale(Rect{10, 10, 110, 40}));
}

TEST_F(Win32WindowTest, WorkerSendsAreHandledOnTheWindowThreadAndCloseEndsTheModalRun) {
    const WindowHandle target = window.handle();
    std::atomic<std::intptr_t> answer{0};
    std::thread worker([&] {
        int record = 41;
        // The send blocks the worker until the window's thread answers, so the record on the
        // worker's stack stays valid while it is read.
        answer = sendMessage(target, msg::kInstallLog, 0, reinterpret_cast<std::intptr_t>(&record));
        // The posted close carries 5 in wParam, which showModal returns as its close code.
        postMessage(target, wm::kClose, 5, 0);
    });
    // The modal loop runs on this thread, and that is where the worker's send is handled.
    EXPECT_EQ(window.showModal(), 5);
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(window.handledOn, std::this_thread::get_id());
    EXPECT_FALSE(window.isAlive());
    // lParam 0 would make the handler read through a null pointer, so a reply of 0 shows the send
    // never reached it once the window was gone.
    EXPECT_EQ(sendMessage(target, msg::kInstallLog, 0, 0), 0);
}

TEST_F(Win32WindowTest, DeviceInterfaceNotificationsRegisterAndTheirHeaderDecodes) {
    auto registration = registerDeviceInterfaceNotifications(window.handle(), kUsbDeviceInterface);
    ASSERT_NE(registration, nullptr);
    // A null window handle gives no registration.
    EXPECT_EQ(registerDeviceInterfaceNotifications(WindowHandle{}, kUsbDeviceInterface), nullptr);
    // The header as the system builds it reaches the window through WM_DEVICECHANGE.
    const std::wstring path = L"\\\\?\\USB#VID_0485&PID_5741#A1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
    // The encoded bytes stand in for the system's notification header and are passed by address as
    // lParam, as WM_DEVICECHANGE carries them.
    const auto header = encodeDeviceInterfaceChange(kUsbDeviceInterface, path);
    EXPECT_EQ(window.sendMessage(wm::kDeviceChange, dbt::kDeviceArrival, reinterpret_cast<std::intptr_t>(header.data())), 1);
    ASSERT_EQ(window.changes.size(), 1u);
    EXPECT_EQ(window.changes[0].deviceType, dbt::kDeviceInterface);
    EXPECT_EQ(window.changes[0].interfaceClass, kUsbDeviceInterface);
    EXPECT_EQ(window.changes[0].devicePath, path);
}

TEST_F(Win32WindowTest, NativeEditsFollowTheirControls) {
    CPaintManagerUI& m = window.paintManager();
    auto* edit = m.find<Edit>(L"port");
    ASSERT_NE(edit, nullptr);
    // The peer is the native edit that follows the control; its text must match the control's
    // before and after setText.
    ASSERT_NE(edit->peer(), nullptr);
    EXPECT_EQ(edit->peer()->text(), L"9100");
    edit->setText(L"515");
    EXPECT_EQ(edit->peer()->text(), L"515");

    auto* log = m.find<RichEdit>(L"log");
    ASSERT_NE(log, nullptr);
    ASSERT_NE(log->peer(), nullptr);
    // COLORREF keeps red in the low byte, so 0x0000FF is the red the name says.
    CharFormat red{cfm::kColor, 0, 240, 0x0000FF, L""};
    // The format is set before any text exists; both appended pieces then take it and form one
    // run, as the size check below shows.
    log->setSelectionCharFormat(red, kScfSelectionWord);
    log->appendText(L"failed");
    log->appendText(L" line");
    log->scrollToEnd();
    EXPECT_EQ(log->peer()->text(), L"failed line");
    ASSERT_EQ(log->runs().size(), 1u);
    EXPECT_EQ(log->runs()[0].color(), 0x0000FFu);
}

TEST_F(Win32WindowTest, NativeRichEditKeepsInsideItsBorderWithAMarginThatGrowsWithTheDpi) {
    CPaintManagerUI& m = window.paintManager();
    auto* log = m.find<RichEdit>(L"log");
    ASSERT_NE(log, nullptr);
    window.showWindow(true, false);
    int margin[2] = {};
    for (const int i : {0, 1}) {
        // 144 is 3/2 of 96, which the margin check at the end depends on.
        CPaintManagerUI::setAllDpi(i == 0 ? 96 : 144);
        window.sendMessage(0x000F);
        m.layoutIfNeeded();
        Rect native = win32::childWindowRect(window.handle(), L"RICHEDIT50W");
        // The newer rich edit class name is tried first, then the older one.
        if (native.empty()) native = win32::childWindowRect(window.handle(), L"RichEdit20W");
        ASSERT_FALSE(native.empty());
        // The text never runs over the painted border.
        const int border = log->borderWidth();
        ASSERT_GT(border, 0);
        // The area inside the painted border: the control's rectangle shrunk by the border width
        // on every side.
        const Rect inside = log->pos().deflated(Rect{border, border, border, border});
        EXPECT_GE(native.left, inside.left);
        EXPECT_GE(native.top, inside.top);
        EXPECT_LE(native.right, inside.right);
        EXPECT_LE(native.bottom, inside.bottom);
        margin[i] = native.left - inside.left;
    }
    // The DPI is set for every paint manager, so it is put back to 96 before later tests run.
    CPaintManagerUI::setAllDpi(96);
    // Between border and text a margin that grows with the text.
    EXPECT_GT(margin[0], 0);
    // The margin must scale with the DPI: 144/96 is 3/2, so a margin of 2 at 96 must become 3 at
    // 144 (2 * 3 == 3 * 2).
    EXPECT_EQ(margin[1] * 2, margin[0] * 3);
}

}  // namespace
}  // namespace pos::tk::test
