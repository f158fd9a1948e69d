// The real Bluetooth layer under Wine: bthprops.cpl may be missing or find
// no radio there. Whatever the case, the calls answer cleanly. (Wine's
// BluetoothSetServiceState is a stub that raises an exception, so its
// answers are played by stand-ins here; pairing never reaches it without a
// radio.)
#include <gtest/gtest.h>

#include "devices/bluetooth_search.h"
#include "platform/win32/win32_bluetooth.h"
#include "platform/win32/win32_bluetooth_service.h"

namespace pos {
namespace {

// Stand-ins for bthprops.cpl: one radio whose handle is an event the test
// made, and a service call that answers what the test says.
struct FakeStack {
    bool hasRadio = true;
    HANDLE radio = nullptr;
    HANDLE radioSeen = nullptr;
    bool radioOpenDuringCall = false;
    DWORD flagsSeen = 0;
    DWORD answer = 0;
    int serviceCalls = 0;
    int radioSearchesClosed = 0;
};
FakeStack fake;
int radioSearch;  // its address is the search handle

HBLUETOOTH_RADIO_FIND WINAPI fakeFindFirstRadio(BLUETOOTH_FIND_RADIO_PARAMS* params, HANDLE* radio) {
    if (!fake.hasRadio || !params || params->dwSize != sizeof(*params)) {
        ::SetLastError(ERROR_NO_MORE_ITEMS);
        return nullptr;
    }
    fake.radio = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    *radio = fake.radio;
    return reinterpret_cast<HBLUETOOTH_RADIO_FIND>(&radioSearch);
}

BOOL WINAPI fakeFindRadioClose(HBLUETOOTH_RADIO_FIND find) {
    if (find == reinterpret_cast<HBLUETOOTH_RADIO_FIND>(&radioSearch)) ++fake.radioSearchesClosed;
    return TRUE;
}

DWORD WINAPI fakeSetServiceState(HANDLE radio, const BLUETOOTH_DEVICE_INFO*, const GUID*, DWORD flags) {
    ++fake.serviceCalls;
    fake.radioSeen = radio;
    DWORD handleFlags = 0;
    fake.radioOpenDuringCall = ::GetHandleInformation(radio, &handleFlags) != FALSE;
    fake.flagsSeen = flags;
    return fake.answer;
}

const win32::ServiceStateCalls kFakeCalls{fakeFindFirstRadio, fakeFindRadioClose, fakeSetServiceState};
constexpr DWORD kEnable = 0x01;  // BLUETOOTH_SERVICE_ENABLE
constexpr GUID kSerialPort = {0x00001101, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB}};

// The service call answers HRESULTs as well as Win32 codes: each reaches the
// pairing as the Win32 code it carries, asked on the radio that was found,
// whose handles are closed afterwards.
TEST(Win32BluetoothTest, TheServiceStateAnswerReachesThePairingAsAWin32Code) {
    struct Case {
        DWORD answer;
        Win32Error expected;
    } const cases[] = {
        {static_cast<DWORD>(E_INVALIDARG), err::kInvalidParameter},  // already enabled
        {ERROR_SUCCESS, err::kSuccess},
        {ERROR_SERVICE_DOES_NOT_EXIST, ERROR_SERVICE_DOES_NOT_EXIST},
        {static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED)), ERROR_DEVICE_NOT_CONNECTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        fake = FakeStack{};
        fake.answer = c.answer;
        BLUETOOTH_DEVICE_INFO device{};
        device.dwSize = sizeof(device);
        EXPECT_EQ(win32::setServiceStateOnFirstRadio(kFakeCalls, device, kSerialPort, kEnable),
                  c.expected);
        ASSERT_NE(fake.radio, nullptr);
        EXPECT_EQ(fake.radioSeen, fake.radio);
        EXPECT_TRUE(fake.radioOpenDuringCall);
        EXPECT_EQ(fake.flagsSeen, kEnable);
        DWORD handleFlags = 0;
        EXPECT_FALSE(::GetHandleInformation(fake.radio, &handleFlags)) << "the radio handle was left open";
        EXPECT_EQ(fake.radioSearchesClosed, 1);
    }
}

TEST(Win32BluetoothTest, WithoutARadioTheServiceIsNotAsked) {
    fake = FakeStack{};
    fake.hasRadio = false;
    BLUETOOTH_DEVICE_INFO device{};
    device.dwSize = sizeof(device);
    EXPECT_EQ(win32::setServiceStateOnFirstRadio(kFakeCalls, device, kSerialPort, kEnable),
              err::kNoMoreItems);
    EXPECT_EQ(fake.serviceCalls, 0);
}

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
