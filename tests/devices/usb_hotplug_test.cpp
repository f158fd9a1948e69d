// USB printers plugged in and out of a running simulated machine: the walk
// sees the tree as it is now, and a window registered for USB device
// interfaces hears each arrival and removal with the device's path.
#include <gtest/gtest.h>

#include "devices/usb_scenario.h"
#include "devices/usb_walk.h"
#include "toolkit/headless/headless_devices.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/window/device_notifications.h"
#include "toolkit/window/system_messages.h"

namespace pos {
namespace {

using testing::machineFrom;

// Walks the printers currently in the simulated device tree through the platform's device setup
// and registry.
std::vector<UsbPrinterRecord> walk(sim::SimMachine& m) {
    std::vector<UsbPrinterRecord> records;
    WalkUsbPrinters({m.platform().deviceSetup, m.platform().registry}, records);
    return records;
}

TEST(UsbHotplugTest, PluggedPrinterIsWalkedAndAnnouncedToTheWindow) {
    auto m = machineFrom(R"(<devices><controller name="c1" roothub="ROOT" ports="2">
        <printer port="1" vid="0485" pid="0055" product="POS-80" serial="A1"/>
      </controller></devices>)");
    std::vector<std::pair<std::uintptr_t, std::wstring>> heard;
    // Records only device-interface changes, each as the event code with the device path. Other
    // messages are ignored.
    tk::HeadlessWindow window([&](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) -> std::intptr_t {
        if (message != tk::wm::kDeviceChange) return 0;
        const auto change = tk::decodeDeviceChange(lParam);
        if (change && change->deviceType == tk::dbt::kDeviceInterface) heard.emplace_back(wParam, change->devicePath);
        return 1;
    });
    auto registration = tk::registerDeviceInterfaceNotifications(window.handle(), tk::kUsbDeviceInterface);
    ASSERT_NE(registration, nullptr);
    // Passes the simulated machine's plug and unplug events to the headless delivery, which
    // reaches the window registered above.
    m->setUsbListener([](bool arrived, const std::wstring& path) {
        tk::headless::deliverDeviceInterfaceChange(arrived ? tk::dbt::kDeviceArrival : tk::dbt::kDeviceRemoveComplete,
                                                   tk::kUsbDeviceInterface, path);
    });

    std::wstring error;
    // The hub name is given in lower case while the scenario has "ROOT", so the hub lookup ignores
    // case.
    const auto path = m->plugUsbDevice(L"root", 2, R"(<printer vid="0483" pid="5720" product="Label" serial="L9"/>)", &error);
    ASSERT_TRUE(path.has_value()) << wideToUtf8(error);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, tk::dbt::kDeviceArrival);
    EXPECT_EQ(heard[0].second, *path);
    EXPECT_NE(path->find(L"VID_0483&PID_5720"), std::wstring::npos);
    auto records = walk(*m);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].vidPidText, L"VID:0x0483,PID:0x5720");
    EXPECT_EQ(records[1].devicePath, *path);

    // Unplugging removes the device from the walk and is announced with the same path.
    ASSERT_TRUE(m->unplugUsbDevice(*path));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].first, tk::dbt::kDeviceRemoveComplete);
    EXPECT_EQ(heard[1].second, *path);
    records = walk(*m);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].vidPidText, L"VID:0x0485,PID:0x0055");
    // A second unplug of the same path fails.
    EXPECT_FALSE(m->unplugUsbDevice(*path));
    // The port is free again.
    EXPECT_TRUE(m->plugUsbDevice(L"ROOT", 2, R"(<printer vid="0483" pid="5721"/>)").has_value());
}

TEST(UsbHotplugTest, PlugsThatCannotBeAreRefusedWithAReason) {
    // The machine has one printer on port 1 of ROOT with 2 ports, so ROOT port 2 is the only free
    // place to plug in.
    auto m = machineFrom(R"(<devices><controller roothub="ROOT" ports="2"><printer port="1" vid="0485" pid="0055" product="P"/></controller></devices>)");
    const auto before = walk(*m);
    const std::pair<const char*, std::pair<const wchar_t*, int>> cases[] = {
        {"<printer/>", {L"NOHUB", 1}},   // no such hub
        {"<printer/>", {L"ROOT", 1}},    // port taken
        {"<printer/>", {L"ROOT", 3}},    // no such port
        {"<keyboard/>", {L"ROOT", 2}},   // not a device element
        {"<printer", {L"ROOT", 2}},      // not XML
        {R"(<printer vid="xyz"/>)", {L"ROOT", 2}},
    };
    // Every case must fail and explain why.
    for (const auto& [xml, where] : cases) {
        std::wstring error;
        EXPECT_FALSE(m->plugUsbDevice(where.first, where.second, xml, &error).has_value()) << xml;
        EXPECT_FALSE(error.empty()) << xml;
    }
    // A refused plug leaves the tree exactly as it was before.
    EXPECT_EQ(walk(*m), before);  // nothing half added
}

}  // namespace
}  // namespace pos
