// The real Bluetooth layer under Wine: bthprops.cpl may be missing or find
// no radio there. Whatever the case, the calls answer cleanly. (Wine's
// BluetoothSetServiceState is a stub that raises an exception, so it is not
// called here; pairing never reaches it without a radio.)
#include <gtest/gtest.h>

#include "devices/bluetooth_search.h"
#include "platform/win32/win32_bluetooth.h"

namespace pos {
namespace {

TEST(Win32BluetoothTest, WithoutARadioTheAdapterCheckSaysNoAndSearchesFindNothing) {
    win32::Win32Bluetooth bluetooth;
    const Win32Error radio = bluetooth.findFirstRadio();
    if (radio == err::kSuccess) GTEST_SKIP() << "this machine has a Bluetooth radio";
    EXPECT_FALSE(HasBluetoothAdapter(bluetooth));
    // A second look gives the same answer (the library is loaded once).
    EXPECT_EQ(bluetooth.findFirstRadio(), radio);
    BluetoothSearchParams params;
    params.returnAuthenticated = true;
    BluetoothDeviceInfo first;
    std::unique_ptr<BluetoothDeviceFind> find;
    EXPECT_NE(bluetooth.findFirstDevice(params, first, find), err::kSuccess);
    EXPECT_FALSE(find);
}

TEST(Win32BluetoothTest, APinLongerThanTheSystemTakesIsRefusedBeforeAnyCall) {
    win32::Win32Bluetooth bluetooth;
    BluetoothDeviceInfo device;
    device.address = 0x001B105A3C0F;
    EXPECT_EQ(bluetooth.authenticateDevice(device, std::wstring(17, L'1')), err::kInvalidParameter);
}

}  // namespace
}  // namespace pos
