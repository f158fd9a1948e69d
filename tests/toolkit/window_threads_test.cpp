// The headless backend as the wizard's threads use it: one message queue per
// thread (a modal loop serves every window of its thread), handles that go
// stale when their window goes, modal scripts by window class, controls
// removed while their own notification is dispatched, device arrival, and a
// message box held open on a worker.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "toolkit/controls/container.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/option.h"
#include "toolkit/headless/headless_devices.h"
#include "toolkit/headless/held_message_boxes.h"
#include "toolkit/window/device_notifications.h"
#include "toolkit/window/system_messages.h"
#include "toolkit/ui_fixture.h"

namespace pos::tk::test {
namespace {

constexpr std::uint32_t kWorkerMessage = wm::kUser + 7;

constexpr char kRows[] = R"(<Window size="300,200"><VerticalLayout name="rows">
  <Button name="rebuild" text="Rebuild" height="30" virtualwnd="page"/>
  <Option name="pick" text="Pick" group="g" height="30"/>
</VerticalLayout></Window>)";

class WindowThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { headless::clearModalScripts(); }
    void TearDown() override {
        headless::clearModalScripts();
        headless::setModalTimeLimit(std::chrono::seconds(10));
        CPaintManagerUI::resetSharedDefinitions();
    }
    UiResources res{Files{{"rows.xml", kRows}, {"main.xml", layoutFixture("gallery.xml")},
                     {"msg.xml", layoutFixture("msg.xml")}}};
};

TEST_F(WindowThreadsTest, WorkerSendToTheMainWindowIsHandledWhileAPopupOfItsThreadIsModal) {
    TestWindow main(res.get(), L"XML_MAIN");
    ASSERT_TRUE(main.open());
    TestWindow popup(res.get(), L"XML_MSG");
    ASSERT_TRUE(popup.create(main.handle(), L"msg", wm::kWsPopup, 0));
    bool popupWasModal = false;
    main.messages[kWorkerMessage] = [&](std::uintptr_t, std::intptr_t l) {
        popupWasModal = popup.isModal() && popup.isAlive();
        popup.close(static_cast<int>(l));
        return std::intptr_t{9};
    };
    std::atomic<std::intptr_t> answer{0};
    std::thread worker;
    const WindowHandle target = main.handle();
    headless::onNextModal([&](WindowImplBase&) {
        worker = std::thread([&, target] { answer = sendMessage(target, kWorkerMessage, 0, 4); });
    });
    EXPECT_EQ(popup.showModal(), 4);  // closed by the main window's handler, not by the time limit
    worker.join();
    EXPECT_TRUE(popupWasModal);
    EXPECT_EQ(answer.load(), 9);
    EXPECT_EQ(headless::takeModalTimeouts(), 0);
}

TEST_F(WindowThreadsTest, SendsToAWindowDestroyedMeanwhileReturnZeroAndStaleHandlesReachNoLaterWindow) {
    auto first = std::make_unique<TestWindow>(res.get(), L"rows.xml");
    ASSERT_TRUE(first->open());
    std::atomic<int> handled{0};
    first->messages[kWorkerMessage] = [&](std::uintptr_t, std::intptr_t) {
        ++handled;
        return std::intptr_t{1};
    };
    const WindowHandle stale = first->handle();
    std::atomic<bool> stop{false};
    std::atomic<int> zeroes{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < 3; ++i)
        senders.emplace_back([&] {
            while (!stop)
                if (sendMessage(stale, kWorkerMessage, 0, 0) == 0) ++zeroes;
        });
    UiDriver ui(*first);
    ASSERT_TRUE(ui.pumpUntil([&] { return handled.load() >= 20; }));
    first.reset();  // destroyed with senders waiting and sending
    ASSERT_TRUE(ui.pumpUntil([&] { return zeroes.load() >= 20; }));

    // A window made now may take the same slot; the old handle still fails.
    TestWindow second(res.get(), L"rows.xml");
    ASSERT_TRUE(second.open());
    bool reached = false;
    second.messages[kWorkerMessage] = [&](std::uintptr_t, std::intptr_t) {
        reached = true;
        return std::intptr_t{1};
    };
    ui.pumpUntil([] { return false; }, std::chrono::milliseconds(30));
    stop = true;
    for (auto& t : senders) t.join();
    EXPECT_FALSE(reached);
    EXPECT_NE(second.handle(), stale);
    EXPECT_FALSE(postMessage(stale, kWorkerMessage, 0, 0));
}

TEST_F(WindowThreadsTest, NestedModalPopupsTakeTheScriptsOfTheirClass) {
    TestWindow outer(res.get(), L"XML_MSG");
    outer.windowClass = L"OuterWnd";
    ASSERT_TRUE(outer.open());
    int innerCode = -2;
    // Queued inner first: a single first-in-first-out queue would hand it
    // to the outer popup.
    headless::onNextModal(L"InnerWnd", [](WindowImplBase& w) { w.close(5); });
    headless::onNextModal(L"OuterWnd", [&](WindowImplBase& w) {
        TestWindow inner(res.get(), L"XML_MSG");
        inner.windowClass = L"InnerWnd";
        ASSERT_TRUE(inner.create(w.handle(), L"inner", wm::kWsPopup, 0));
        innerCode = inner.showModal();
        w.close(6);
    });
    EXPECT_EQ(outer.showModal(), 6);
    EXPECT_EQ(innerCode, 5);
    EXPECT_EQ(headless::pendingModalScripts(), 0);
    EXPECT_EQ(headless::takeModalTimeouts(), 0);
}

class Page : public NotifyReceiver {
public:
    void notify(Notification& n) override { got.push_back(n.type + L":" + n.sender->name()); }
    std::vector<std::wstring> got;
};

TEST_F(WindowThreadsTest, AHandlerMayRemoveTheControlWhoseNotificationItHandles) {
    TestWindow w(res.get(), L"rows.xml");
    ASSERT_TRUE(w.open());
    Page page;
    w.paintManager().addVirtualWindow(L"page", &page);
    UiDriver ui(w);
    // Rebuilding the list removes the sender (a button routed on to its
    // virtual window, an option that changes state after its click).
    w.onNotify = [&](Notification& n) {
        if (!n.is(notify::kClick)) return;
        auto* rows = ui.find<Container>(L"rows");
        rows->removeAll();
        rows->add(std::make_unique<Button>())->setName(L"rebuild");
        auto* option = static_cast<Option*>(rows->add(std::make_unique<Option>()));
        option->setName(L"pick");
    };
    Control* oldButton = ui.find(L"rebuild");
    ASSERT_TRUE(ui.click(L"rebuild"));
    EXPECT_EQ(page.got, std::vector<std::wstring>{L"click:rebuild"});
    EXPECT_NE(ui.find(L"rebuild"), oldButton);
    ASSERT_TRUE(ui.click(L"pick"));
    ui.pump();  // the removed controls are freed by then
    ASSERT_TRUE(ui.click(L"rebuild"));
    ui.pump();
    EXPECT_EQ(ui.find<Container>(L"rows")->count(), 2);
}

TEST_F(WindowThreadsTest, DeviceChangesReachTheRegisteredWindowWithTheirHeader) {
    TestWindow w(res.get(), L"rows.xml");
    ASSERT_TRUE(w.open());
    std::vector<std::pair<std::uintptr_t, DeviceChange>> seen;
    w.messages[wm::kDeviceChange] = [&](std::uintptr_t event, std::intptr_t l) {
        if (auto change = decodeDeviceChange(l)) seen.emplace_back(event, *change);
        return std::intptr_t{1};
    };
    auto registration = registerDeviceInterfaceNotifications(w.handle(), kUsbDeviceInterface);
    ASSERT_NE(registration, nullptr);
    const std::wstring path = L"\\\\?\\USB#VID_0485&PID_5741#A1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
    std::atomic<bool> delivered{false};
    // From a worker, as the machine reports it: the window's thread handles it.
    std::thread machine([&] {
        headless::deliverDeviceInterfaceChange(dbt::kDeviceArrival, kUsbDeviceInterface, path);
        delivered = true;
    });
    UiDriver ui(w);
    ASSERT_TRUE(ui.pumpUntil([&] { return delivered.load(); }));
    machine.join();
    // Another class's interfaces are not this window's.
    InterfaceClass printers{0x28D78FAD, 0x5A12, 0x11D1, {0xAE, 0x5B, 0x00, 0x00, 0xF8, 0x03, 0xA8, 0xC2}};
    EXPECT_FALSE(headless::deliverDeviceInterfaceChange(dbt::kDeviceArrival, printers, path));
    EXPECT_TRUE(headless::deliverDeviceInterfaceChange(dbt::kDeviceRemoveComplete, kUsbDeviceInterface, path));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, dbt::kDeviceArrival);
    EXPECT_EQ(seen[0].second.deviceType, dbt::kDeviceInterface);
    EXPECT_EQ(seen[0].second.interfaceClass, kUsbDeviceInterface);
    EXPECT_EQ(seen[0].second.devicePath, path);
    EXPECT_EQ(seen[1].first, dbt::kDeviceRemoveComplete);
    // Dropping the registration ends the notifications.
    registration.reset();
    EXPECT_FALSE(headless::deliverDeviceInterfaceChange(dbt::kDeviceArrival, kUsbDeviceInterface, path));
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WindowThreadsTest, DeviceChangeHeadersDecodeWithinTheirSize) {
    auto header = encodeDeviceInterfaceChange(kUsbDeviceInterface, L"\\\\?\\X");
    EXPECT_EQ(decodeDeviceChange(reinterpret_cast<std::intptr_t>(header.data()))->devicePath, L"\\\\?\\X");
    // A size that cuts the name ends it there; one below the header's own is no header.
    header[0] = 28 + 4;
    header[1] = header[2] = header[3] = 0;
    EXPECT_EQ(decodeDeviceChange(reinterpret_cast<std::intptr_t>(header.data()))->devicePath, L"\\\\");
    header[0] = 8;
    EXPECT_FALSE(decodeDeviceChange(reinterpret_cast<std::intptr_t>(header.data())).has_value());
    EXPECT_FALSE(decodeDeviceChange(0).has_value());
}

TEST_F(WindowThreadsTest, AMessageBoxHeldOpenOnAWorkerLeavesTheWindowWorking) {
    TestWindow w(res.get(), L"rows.xml");
    ASSERT_TRUE(w.open());
    std::vector<std::intptr_t> got;
    w.messages[kWorkerMessage] = [&](std::uintptr_t, std::intptr_t l) {
        got.push_back(l);
        return std::intptr_t{1};
    };
    HeldMessageBoxes boxes;
    const WindowHandle target = w.handle();
    std::atomic<int> answer{0};
    std::thread worker([&, target] {
        answer = boxes.show(target, L"Connection failed", L"Tip", mb::kIconInformation);
        sendMessage(target, kWorkerMessage, 0, 2);
    });
    ASSERT_TRUE(boxes.waitForBoxes(1));
    EXPECT_EQ(boxes.openBoxes(), 1);
    // While the box is open the window's thread still serves other senders.
    std::thread other([target] { sendMessage(target, kWorkerMessage, 0, 1); });
    UiDriver ui(w);
    ASSERT_TRUE(ui.pumpUntil([&] { return got.size() == 1; }));
    other.join();
    boxes.release(2);
    ASSERT_TRUE(ui.pumpUntil([&] { return got.size() == 2; }));
    worker.join();
    EXPECT_EQ(got, (std::vector<std::intptr_t>{1, 2}));
    EXPECT_EQ(answer.load(), 2);
    EXPECT_EQ(boxes.openBoxes(), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].owner, target);
    EXPECT_EQ(boxes.shown()[0].text, L"Connection failed");
}

}  // namespace
}  // namespace pos::tk::test
