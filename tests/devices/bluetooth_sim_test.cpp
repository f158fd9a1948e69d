// The simulated machine's Bluetooth side as scenarios describe it.
#include <gtest/gtest.h>

#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_bluetooth_ports.h"
#include "platform/sim/sim_machine.h"

namespace pos {
namespace {

// The scenario gives service failures, service error, PIN, COM port and lookup count as
// attributes. The two devices show that an address may be written with or without dashes.
constexpr char kScenario[] = R"(<machine><bluetooth radios="1" servicefailures="always" serviceerror="1167">
  <device name="RPP02N" address="00-1B-10-5A-3C-0F" cod="0x40680" pin="8767" comport="COM5" portafter="2"/>
  <device name="Paired" address="A4C138000001" cod="0x1F1F" authenticated="true" remembered="true" authresult="31"/>
</bluetooth></machine>)";

// "always" is read as -1. portafter becomes portAfterLookups, and authresult becomes the answer
// that authenticateDevice returns.
TEST(BluetoothScenarioTest, ReadsRadiosDevicesAndAnswers) {
    sim::SimMachine machine;
    std::wstring error;
    ASSERT_TRUE(sim::loadScenario(machine, kScenario, ".", error)) << std::string(error.begin(), error.end());
    const auto& bt = machine.bluetooth;
    EXPECT_EQ(bt.serviceFailures, -1);
    EXPECT_EQ(bt.serviceError, 1167u);
    ASSERT_EQ(bt.devices.size(), 2u);
    EXPECT_EQ(bt.devices[0].info.address, 0x001B105A3C0Full);
    EXPECT_EQ(bt.devices[0].info.classOfDevice, 0x40680u);
    EXPECT_EQ(bt.devices[0].pin, L"8767");
    EXPECT_EQ(bt.devices[0].portAfterLookups, 2);
    EXPECT_TRUE(bt.devices[1].info.authenticated);
    EXPECT_EQ(bt.devices[1].authenticateResult, 31u);

    BluetoothDeviceInfo paired = bt.devices[1].info;
    // Authenticating through the platform interface returns the device's authresult, here 31,
    // whatever PIN is passed.
    EXPECT_EQ(machine.platform().bluetooth.authenticateDevice(paired, L"8767"), 31u);
}

// BluetoothSetServiceState as the real layer answers it: a service already
// in the state asked for gives 87 (the system's E_INVALIDARG, unwrapped), a
// machine without a radio the radio search's 259.
TEST(BluetoothScenarioTest, TheServiceStateAnswersAsTheWin32LayerDoes) {
    // "Old" starts with the serial port service enabled and "New" starts with it disabled.
    sim::SimMachine machine;
    std::wstring error;
    ASSERT_TRUE(sim::loadScenario(machine, R"(<machine><bluetooth>
  <device name="Old" address="001B105A3C0F" cod="0x40680" authenticated="true" serviceenabled="true"/>
  <device name="New" address="001B105A3C10" cod="0x40680"/>
</bluetooth></machine>)", ".", error));
    // The state carries over from one step to the next, so the order of the steps matters.
    Bluetooth& bt = machine.platform().bluetooth;
    const BluetoothDeviceInfo old = machine.bluetooth.devices[0].info;
    const BluetoothDeviceInfo fresh = machine.bluetooth.devices[1].info;
    // A worked sequence: enabling Old while it is already on gives 87, and disabling New while it
    // is off gives 87. Enabling New gives 0 and enabling it again gives 87. Disabling Old gives 0
    // and disabling it again gives 87.
    struct Step {
        const BluetoothDeviceInfo* device;
        bool enable;
        Win32Error answer;
    } const steps[] = {{&old, true, 87}, {&fresh, false, 87}, {&fresh, true, 0}, {&fresh, true, 87},
                       {&old, false, 0}, {&old, false, 87}};
    for (const auto& s : steps) {
        // The trace names the device and the direction, so a failure shows which step went wrong.
        SCOPED_TRACE(s.device->name + (s.enable ? L" on" : L" off"));
        EXPECT_EQ(bt.setSerialPortServiceState(*s.device, s.enable), std::optional<Win32Error>(s.answer));
    }
    // With no radio, even a change to the device's state is answered with 259.
    machine.bluetooth.radios = 0;
    EXPECT_EQ(bt.setSerialPortServiceState(fresh, false), std::optional<Win32Error>(259));
}

// These are refused: a 10-digit address, a non-hex digit, a device without an address,
// servicefailures="-2", a serviceenabled value that is not a boolean, and an unknown radio
// element. Each refusal must also set an error message.
TEST(BluetoothScenarioTest, RefusesBadValuesWithAReason) {
    for (const char* xml : {R"(<machine><bluetooth><device address="001B105A3C"/></bluetooth></machine>)",
                            R"(<machine><bluetooth><device address="001B105A3C0G"/></bluetooth></machine>)",
                            R"(<machine><bluetooth><device name="x"/></bluetooth></machine>)",
                            R"(<machine><bluetooth servicefailures="-2"/></machine>)",
                            R"(<machine><bluetooth><device address="001B105A3C0F" serviceenabled="x"/></bluetooth></machine>)",
                            R"(<machine><bluetooth><radio/></bluetooth></machine>)"}) {
        // Each case gets a fresh machine, so a half-loaded scenario cannot affect the next case.
        sim::SimMachine machine;
        std::wstring error;
        EXPECT_FALSE(sim::loadScenario(machine, xml, ".", error)) << xml;
        EXPECT_FALSE(error.empty()) << xml;
    }
}

// The virtual COM port appears as a present COM port device once enough
// look-ups have missed it, in the form the serial port look-up reads.
TEST(BluetoothScenarioTest, TheComPortAppearsInTheDeviceTreeAfterItsLookups) {
    // kScenario gives RPP02N portafter="2" and comport="COM5".
    sim::SimMachine machine;
    std::wstring error;
    ASSERT_TRUE(sim::loadScenario(machine, kScenario, ".", error));
    DeviceSetup& setup = machine.platform().deviceSetup;
    // Lists each present COM port interface as its instance id together with the PortName from its
    // device key. A failed step leaves the port empty or ends the listing, so it never aborts.
    auto comPorts = [&] {
        std::vector<std::pair<std::wstring, std::wstring>> found;  // instance id, PortName
        std::unique_ptr<DeviceInfoSet> set;
        if (setup.classDevices(DeviceInterfaceClass::ComPort, set) != 0 || !set) return found;
        DeviceInterface itf;
        // Enumeration ends when enumInterface returns false, or earlier when the interface detail
        // cannot be read.
        for (std::uint32_t i = 0; set->enumInterface(nullptr, i, itf); ++i) {
            const auto detail = set->interfaceDetail(itf);
            if (!detail.ok()) break;
            const auto id = set->instanceId(detail.value.device, 256);
            std::unique_ptr<RegistryKey> key;
            std::wstring port;
            if (set->openDeviceKey(detail.value.device, key) == 0 && key) {
                if (auto v = key->readString(L"PortName", 255); v.ok()) port = v.value;
            }
            found.emplace_back(id.value, port);
        }
        return found;
    };

    std::wstring port;
    // Lookups fail before the port has been published, whether the address is written in upper or
    // lower case.
    EXPECT_FALSE(sim::simBluetoothPortLookup(machine, L"001b105a3c0f", port));
    EXPECT_FALSE(sim::simBluetoothPortLookup(machine, L"001B105A3C0F", port));
    EXPECT_TRUE(comPorts().empty());
    // After the two misses, noting the lookup puts the port into the device tree.
    sim::noteBluetoothPortLookup(machine, L"001B105A3C0F");
    const auto ports = comPorts();
    ASSERT_EQ(ports.size(), 1u);
    const std::wstring& id = ports[0].first;
    // The address is the last 12 characters before the final "_".
    const auto underscore = id.rfind(L'_');
    ASSERT_NE(underscore, std::wstring::npos);
    ASSERT_GE(underscore, 12u);
    EXPECT_EQ(id.substr(underscore - 12, 12), L"001B105A3C0F");
    EXPECT_EQ(ports[0].second, L"COM5");
    // Once published, the lookup succeeds and returns COM5.
    EXPECT_TRUE(sim::simBluetoothPortLookup(machine, L"001B105A3C0F", port));
    EXPECT_EQ(port, L"COM5");
    // Further lookups and listings do not add a second entry for the same port.
    EXPECT_EQ(comPorts().size(), 1u);  // published once
}

}  // namespace
}  // namespace pos
