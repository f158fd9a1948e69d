// The simulated USB tree as scenarios describe it: generated descriptors,
// hub requests, and scenario mistakes named clearly.
#include <gtest/gtest.h>

#include "devices/usb_scenario.h"
#include "platform/sim/sim_device_setup_descriptors.h"

namespace pos {
namespace {

using testing::machineFrom;

// The controller, root hub and external hub are opened by name. Each request is answered from the
// scenario's description of the tree.
TEST(UsbSimTreeTest, HubRequestsAnswerFromTheScenario) {
    auto m = machineFrom(R"(<devices><controller path="\\?\HC1" roothub="ROOT" ports="2">
        <hub port="2" name="EXT" ports="3"><printer port="3" vid="0485" pid="0055" product="P" langs="0409,0804"/></hub>
      </controller></devices>)");
    DeviceSetup& setup = m->platform().deviceSetup;
    std::unique_ptr<UsbHubDevice> hc, root, ext;
    // The path is written in a different case from the scenario, so matching the controller path
    // ignores case.
    ASSERT_EQ(setup.openUsbController(L"\\\\?\\hc1", hc), err::kSuccess);
    EXPECT_EQ(hc->rootHubName().value, L"ROOT");
    ASSERT_EQ(setup.openUsbHub(L"ROOT", root), err::kSuccess);
    EXPECT_EQ(root->nodeInformation().value.numberOfPorts, 2);
    EXPECT_EQ(root->connectionInformationEx(1).value.connectionStatus, usbstatus::kNoDeviceConnected);
    EXPECT_TRUE(root->connectionInformationEx(2).value.deviceIsHub);
    EXPECT_EQ(root->externalHubName(2).value, L"EXT");
    ASSERT_EQ(setup.openUsbHub(L"EXT", ext), err::kSuccess);
    const auto info = ext->connectionInformationEx(3).value;
    // Byte 8 is the low byte of the little-endian vendor id 0x0485.
    EXPECT_EQ(info.deviceDescriptor[8], 0x85);
    EXPECT_EQ(info.deviceDescriptor[15], 2);  // iProduct
    // A request of 0x0300 asks for string descriptor 0, the language list, which comes back as
    // 0x0409 and 0x0804.
    EXPECT_EQ(ext->descriptor(3, 0x0300, 0, 255).value, (std::vector<std::uint8_t>{6, 3, 0x09, 0x04, 0x04, 0x08}));
    // String 2, the product, is returned in the language 0x0804 that was asked for.
    EXPECT_EQ(ext->descriptor(3, 0x0302, 0x0804, 255).value, sim::usbdesc::stringDescriptor(std::wstring_view(L"P")));
    EXPECT_EQ(ext->descriptor(3, 0x0200, 0, 9).value.size(), 9u);  // cut to the length asked for
    EXPECT_FALSE(ext->descriptor(2, 0x0200, 0, 9).ok());          // nothing on that port
    EXPECT_EQ(setup.openUsbHub(L"NOHUB", ext), err::kFileNotFound);
}

// Each of these must fail with a message: a printer without a port, two devices on one port, a
// port beyond ports="2", a non-hex vid, raw hex of one digit, unknown elements, and spooler
// entries that are not well formed.
TEST(UsbSimTreeTest, ScenarioMistakesAreNamed) {
    for (const char* body : {R"(<devices><controller><printer/></controller></devices>)",
                             R"(<devices><controller><printer port="1"/><device port="1"/></controller></devices>)",
                             R"(<devices><controller ports="2"><printer port="3"/></controller></devices>)",
                             R"(<devices><controller><printer port="1" vid="xyz"/></controller></devices>)",
                             R"(<devices><controller><printer port="1"><raw descriptor="config" hex="0"/></printer></controller></devices>)",
                             R"(<devices><node/></devices>)", R"(<devices><usb/></devices>)",
                             R"(<spoolerports><port/></spoolerports>)", R"(<spoolerports><printer/></spoolerports>)"}) {
        sim::SimMachine m;
        std::wstring error;
        // Each body is wrapped in <machine> and loaded into a fresh machine.
        EXPECT_FALSE(sim::loadScenario(m, std::string("<machine>") + body + "</machine>", ".", error)) << body;
        EXPECT_FALSE(error.empty()) << body;
    }
}

}  // namespace
}  // namespace pos
