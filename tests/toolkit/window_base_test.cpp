// The window base and paint manager through the headless backend: the name
// table, text lookups, notification order, virtual windows, modal runs and
// their close codes, sends from worker threads, the keyboard.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "toolkit/controls/container.h"
#include "toolkit/controls/option.h"
#include "toolkit/window/system_messages.h"
#include "toolkit/ui_fixture.h"

namespace pos::tk::test {
namespace {

// "Dup" and "dup" differ only in case, one in each row; opt_a and opt_b share group g while check
// has none; closebtn routes to the virtual window "mainpage"; plain has no resourcetext.
constexpr char kButtons[] = R"(<Window size="300,200"><VerticalLayout>
  <HorizontalLayout name="row" height="30">
    <Button name="ok" text="tip.yes" resourcetext="true" width="80"/>
    <Button name="Dup" text="first" width="80"/>
    <Option name="opt_a" text="A" group="g" selected="true" width="40"/>
    <Option name="opt_b" text="B" group="g" width="40"/>
    <Option name="check" text="C" width="40"/>
  </HorizontalLayout>
  <HorizontalLayout name="row2" height="30">
    <Button name="dup" text="second" tooltip="tip.close" width="80"/>
    <Edit name="num" numberonly="true" maxchar="4" width="60"/>
    <Button name="closebtn" virtualwnd="mainpage" width="30"/>
    <Label name="plain" text="Not an id"/>
  </HorizontalLayout>
</VerticalLayout></Window>)";

// TearDown puts back the global headless state (modal scripts, the 10-second modal limit, shared
// definitions) so that no test's scripts, limit or shared styles reach the next one.
class WindowBaseTest : public ::testing::Test {
protected:
    void SetUp() override { headless::clearModalScripts(); }
    void TearDown() override {
        headless::clearModalScripts();
        headless::setModalTimeLimit(std::chrono::seconds(10));
        CPaintManagerUI::resetSharedDefinitions();
    }
    UiResources res{Files{{"buttons.xml", kButtons}, {"main.xml", layoutFixture("gallery.xml")},
                     {"msg.xml", layoutFixture("msg.xml")}}};
};

TEST_F(WindowBaseTest, NameTableFindsTheControlRegisteredLastCaseBlind) {
    TestWindow w(res.get(), L"buttons.xml");
    ASSERT_TRUE(w.open());
    UiDriver ui(w);
    // The upper-case name still finds a control, and it is the one registered later: "dup" in
    // row2, whose text is "second".
    ASSERT_NE(ui.find(L"DUP"), nullptr);
    EXPECT_EQ(ui.find(L"dup")->text(), L"second");
    // Removing the later one uncovers the earlier.
    auto* row2 = ui.find<Container>(L"row2");
    // Removing the later control makes the lookup fall back to the earlier "Dup" in row.
    row2->remove(ui.find(L"dup"));
    EXPECT_EQ(ui.find(L"dup")->text(), L"first");
    EXPECT_EQ(ui.find(L"missing"), nullptr);
    // The sub-control search stays inside the container it is given and also ignores case: row
    // holds ok, row2 does not.
    EXPECT_EQ(w.paintManager().findSubControlByName(ui.find(L"row"), L"OK"), ui.find(L"ok"));
    EXPECT_EQ(w.paintManager().findSubControlByName(ui.find(L"row2"), L"ok"), nullptr);
}

TEST_F(WindowBaseTest, MainLayoutResolvesToTheInstallingPagesButtonRow) {
    TestWindow w(res.get(), L"XML_MAIN");
    ASSERT_TRUE(w.open());
    UiDriver ui(w);
    Control* row = ui.find(L"hor_btn_h2");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->fixedWidth(), 140);  // the installing page's row, registered last
    // The installing page's row wins the name, while the row named hor_btn_h1 is hidden.
    EXPECT_FALSE(ui.visible(L"hor_btn_h1"));
}

TEST_F(WindowBaseTest, TextsGoThroughTheTextTableWhereTheLayoutAsks) {
    TestWindow w(res.get(), L"buttons.xml");
    ASSERT_TRUE(w.open());
    UiDriver ui(w);
    EXPECT_EQ(ui.text(L"ok"), L"Yes");
    // The tooltip is looked up in the text table although dup has no resourcetext attribute.
    EXPECT_EQ(ui.toolTip(L"dup"), L"Close");
    // A text that is not an id in the table shows as written.
    EXPECT_EQ(ui.text(L"plain"), L"Not an id");
    // Setting an id at run time on a resourcetext control shows its text.
    ui.find(L"ok")->setText(L"addblue.btn.searching");
    EXPECT_EQ(ui.text(L"ok"), L"Search...");
    // Without resourcetext a run-time text shows as it is.
    ui.find(L"plain")->setText(L"tip.yes");
    EXPECT_EQ(ui.text(L"plain"), L"tip.yes");
    // Loading another language re-applies to the open window.
    ASSERT_TRUE(res.get().loadLanguage(L"<Res><Text id=\"tip.yes\" value=\"Ja\"/></Res>"));
    // Setting the id again after the load shows the new language's value.
    ui.find(L"ok")->setText(L"tip.yes");
    EXPECT_EQ(ui.text(L"ok"), L"Ja");
}

TEST_F(WindowBaseTest, OptionClickIsSentBeforeTheOptionChanges) {
    TestWindow w(res.get(), L"buttons.xml");
    ASSERT_TRUE(w.open());
    UiDriver ui(w);
    ASSERT_TRUE(ui.click(L"opt_b"));
    // seen[0] is the windowinit notification, so the click is the second entry.
    ASSERT_GE(w.seen.size(), 2u);
    const Seen& click = w.seen[1];
    EXPECT_EQ(click.type, L"click");
    EXPECT_EQ(click.sender, L"opt_b");
    // At click time the option is still unselected: the click is sent before the state changes.
    EXPECT_FALSE(click.optionSelected);
    EXPECT_TRUE(ui.selected(L"opt_b"));
    EXPECT_FALSE(ui.selected(L"opt_a"));
    // The click comes first, followed by two selection changes.
    EXPECT_EQ(w.types(), (std::vector<std::wstring>{L"click", L"selectchanged", L"selectchanged"}));

    w.seen.clear();
    ASSERT_TRUE(ui.click(L"check"));
    ASSERT_TRUE(ui.click(L"check"));
    EXPECT_FALSE(ui.selected(L"check"));
    EXPECT_FALSE(w.seen[0].optionSelected);
    // Entries 0 and 2 are check's two clicks: unselected before the first, selected before the
    // second, which then clears it.
    EXPECT_TRUE(w.seen[2].optionSelected);

    // Selecting without notification is silent.
    w.seen.clear();
    // The second argument turns notification off; the group still clears opt_b.
    ui.find<Option>(L"opt_a")->selected(true, false);
    EXPECT_TRUE(w.seen.empty());
    EXPECT_FALSE(ui.selected(L"opt_b"));
}

TEST_F(WindowBaseTest, WindowInitComesAfterInitWindowAndEditsReportTyping) {
    TestWindow w(res.get(), L"buttons.xml");
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.inits, 1);
    ASSERT_FALSE(w.seen.empty());
    // windowinit is the first notification, sent once initWindow has run once.
    EXPECT_EQ(w.seen.front().type, L"windowinit");
    UiDriver ui(w);
    w.seen.clear();
    // numberonly drops the letters, leaving 9100777, and maxchar 4 keeps the first four digits:
    // 9100.
    ASSERT_TRUE(ui.type(L"num", L"9a1b00777"));
    EXPECT_EQ(ui.text(L"num"), L"9100");
    // The same text again changes nothing, so no textchanged is sent for it.
    ASSERT_TRUE(ui.type(L"num", L"9100"));  // unchanged: no second notification
    EXPECT_EQ(w.types(), std::vector<std::wstring>{L"textchanged"});
}

class Pump : public NotifyReceiver {
public:
    // Records each notification as "type:sender name".
    void notify(Notification& n) override { got.push_back(n.type + L":" + n.sender->name()); }
    std::vector<std::wstring> got;
};

TEST_F(WindowBaseTest, VirtualWindowSeesItsControlsAfterTheWindow) {
    TestWindow w(res.get(), L"buttons.xml");
    ASSERT_TRUE(w.open());
    Pump pump;
    // Registered as "MainPage" while closebtn names "mainpage"; the click reaching the pump shows
    // the match ignores case.
    w.paintManager().addVirtualWindow(L"MainPage", &pump);
    std::vector<std::wstring> order;
    w.onNotify = [&](Notification& n) { order.push_back(L"window"); };
    UiDriver ui(w);
    ASSERT_TRUE(ui.click(L"ok"));
    // ok names no virtual window, so the pump sees nothing of it.
    EXPECT_TRUE(pump.got.empty());
    ASSERT_TRUE(ui.click(L"closebtn"));
    EXPECT_EQ(pump.got, std::vector<std::wstring>{L"click:closebtn"});
    // The window itself is notified of both clicks.
    EXPECT_EQ(order.size(), 2u);
    // closebtn's default action: a posted close with 0.
    EXPECT_TRUE(w.isAlive());
    // The close is posted, so the window stays alive until its queue is pumped.
    ui.pump();
    EXPECT_FALSE(w.isAlive());
    EXPECT_EQ(w.closeCode(), 0);
}

TEST_F(WindowBaseTest, ModalPopupRunsItsScriptAndReturnsTheCloseCode) {
    TestWindow owner(res.get(), L"XML_MAIN");
    ASSERT_TRUE(owner.open());
    TestWindow popup(res.get(), L"XML_MSG");
    popup.onNotify = [&](Notification& n) {
        if (n.is(notify::kClick) && n.senderIs(L"confirm_btn")) popup.close(1);
        if (n.is(notify::kClick) && n.senderIs(L"cancel_btn")) popup.close(0);
    };
    // The popup is owned by the main window and made as a tool window.
    ASSERT_TRUE(popup.create(owner.handle(), L"msg", wm::kWsPopup, wm::kWsExToolWindow));
    popup.centerWindow();
    // The layout's size wins; centred over the owner.
    EXPECT_EQ(popup.native()->windowRect(), (Rect{200, 202, 600, 397}));
    std::wstring shownText;
    // The script runs once the next modal loop starts: it reads the shown text, then clicks
    // confirm, which onNotify turns into close(1).
    headless::onNextModal([&](WindowImplBase& win) {
        UiDriver ui(win);
        shownText = ui.text(L"confirm_btn");
        ui.click(L"confirm_btn");
    });
    EXPECT_EQ(popup.showModal(), 1);
    EXPECT_EQ(shownText, L"Yes");
    EXPECT_FALSE(popup.isAlive());
    // No timeout: the script closed the popup before the time limit.
    EXPECT_EQ(headless::takeModalTimeouts(), 0);
}

TEST_F(WindowBaseTest, EscapeClosesAModalWindowWithZero) {
    TestWindow popup(res.get(), L"XML_MSG");
    ASSERT_TRUE(popup.open());
    headless::onNextModal([](WindowImplBase& win) { UiDriver(win).pressKey(wm::kKeyEscape); });
    EXPECT_EQ(popup.showModal(), 0);
}

TEST_F(WindowBaseTest, WorkerClosesAModalWindowWithAPostedClose) {
    TestWindow popup(res.get(), L"XML_MSG");
    ASSERT_TRUE(popup.open());
    std::thread worker;
    // The close comes from another thread while the loop runs; the thread is started inside the
    // script, so it is joined only after showModal returns.
    headless::onNextModal([&](WindowImplBase& win) { worker = std::thread([&win] { win.close(7); }); });
    EXPECT_EQ(popup.showModal(), 7);
    worker.join();
}

TEST_F(WindowBaseTest, ModalWindowLeftOpenIsClosedWithMinusOneAtTheLimit) {
    // With no script queued, the loop stays open until 20 ms pass, is closed with -1 and counts
    // one timeout; TearDown restores the limit.
    headless::setModalTimeLimit(std::chrono::milliseconds(20));
    TestWindow popup(res.get(), L"XML_MSG");
    ASSERT_TRUE(popup.open());
    EXPECT_EQ(popup.showModal(), -1);
    EXPECT_EQ(headless::takeModalTimeouts(), 1);
}

TEST_F(WindowBaseTest, SendFromAWorkerWaitsForTheWindowThread) {
    TestWindow w(res.get(), L"buttons.xml");
    ASSERT_TRUE(w.open());
    const auto uiThread = std::this_thread::get_id();
    std::thread::id handledOn;
    int value = 0;
    w.messages[752] = [&](std::uintptr_t, std::intptr_t l) {
        handledOn = std::this_thread::get_id();
        value = *reinterpret_cast<int*>(l);  // the record lives on the sender's stack
        return std::intptr_t{42};
    };
    std::atomic<std::intptr_t> result{0};
    std::atomic<bool> returned{false};
    const WindowHandle target = w.handle();
    std::thread worker([&] {
        int record = 5;
        result = sendMessage(target, 752, 0, reinterpret_cast<std::intptr_t>(&record));
        returned = true;
    });
    UiDriver ui(w);
    // The send blocks the worker until this thread pumps the window's queue; pumping until the
    // send returns lets the handler run here.
    ASSERT_TRUE(ui.pumpUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(handledOn, uiThread);

    // After the window is gone a send is answered with 0 at once.
    w.close(0);
    ui.pump();
    std::thread late([&] { result = sendMessage(target, 752, 0, 0); });
    late.join();
    // lParam 0 would make the handler read through a null pointer, so 0 shows a dead window's send
    // never reaches it.
    EXPECT_EQ(result.load(), 0);
}

TEST_F(WindowBaseTest, TabMovesFocusAndEnterClicksTheFocusedButton) {
    TestWindow w(res.get(), L"buttons.xml");
    ASSERT_TRUE(w.open());
    UiDriver ui(w);
    // The first Tab focuses ok; a Tab and then a Tab with the second argument set (Shift) return
    // focus to ok.
    ui.pressKey(0x09);
    EXPECT_EQ(w.paintManager().focused(), ui.find(L"ok"));
    ui.pressKey(0x09);
    ui.pressKey(0x09, true);
    EXPECT_EQ(w.paintManager().focused(), ui.find(L"ok"));
    w.seen.clear();
    // Enter clicks the focused control, giving exactly one click from ok.
    ui.pressKey(0x0D);
    EXPECT_EQ(w.types(), std::vector<std::wstring>{L"click"});
    EXPECT_EQ(w.seen[0].sender, L"ok");
}

TEST_F(WindowBaseTest, MouseClickThroughHitTestingReachesTheButton) {
    TestWindow w(res.get(), L"buttons.xml");
    ASSERT_TRUE(w.open());
    UiDriver ui(w);
    const Rect r = ui.rect(L"ok");
    w.seen.clear();
    // 5 pixels inside the button's top-left corner, so hit testing has to land on ok.
    ui.clickAt({r.left + 5, r.top + 5});
    EXPECT_EQ(w.types(), std::vector<std::wstring>{L"click"});
    // A disabled button takes no click.
    ui.find(L"ok")->setEnabled(false);
    w.seen.clear();
    ui.clickAt({r.left + 5, r.top + 5});
    EXPECT_TRUE(w.seen.empty());
    // A disabled control gets no click notification, and the driver reports the failed click.
    EXPECT_FALSE(ui.click(L"ok"));
}

TEST_F(WindowBaseTest, SharedStylesOfOneLayoutServeLaterWindows) {
    TestWindow main(res.get(), L"XML_MAIN");
    // The main layout is opened first so that its shared definitions exist when the message layout
    // loads.
    ASSERT_TRUE(main.open());
    TestWindow msg(res.get(), L"XML_MSG");
    ASSERT_TRUE(msg.open());
    Control* confirm = UiDriver(msg).find(L"confirm_btn");
    ASSERT_NE(confirm, nullptr);
    // confirm_btn's background comes from a style the main layout shared.
    EXPECT_EQ(confirm->bkColor(), 0xFF3B9FE1u);
    // Shared fonts too: font 2 of main.xml is 16 pixels of 宋体.
    EXPECT_EQ(msg.paintManager().font(2).size, 16);
    EXPECT_EQ(msg.paintManager().font(2).face, L"宋体");
}

}  // namespace
}  // namespace pos::tk::test
