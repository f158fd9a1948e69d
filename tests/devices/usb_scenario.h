// A simulated machine from scenario text, for the USB and port tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/text.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_machine.h"

namespace pos::testing {

// String descriptors 1 to 3 of a device that tries to take over the
// console (an OSC title, a colour, a clear screen by C1 CSI) and to pass
// itself off as another port with bidi controls and line breaks. What a
// person can read of them: "Acme]0;pwned Ltd", "RX[31mPOS08x" and
// "A1  USB002 2J".
inline constexpr const char* kHostileUsbStrings = R"(
        <string index="1" hex="26 03 41 00 63 00 6D 00 65 00 1B 00 5D 00 30 00 3B 00 70 00 77 00 6E 00 65 00 64 00
                               07 00 20 00 4C 00 74 00 64 00"/>
        <string index="2" hex="22 03 52 00 58 00 1B 00 5B 00 33 00 31 00 6D 00 50 00 4F 00 53 00 2E 20 30 00 38 00
                               66 20 78 00 69 20"/>
        <string index="3" hex="1E 03 41 00 31 00 0D 00 0A 00 55 00 53 00 42 00 30 00 30 00 32 00 09 00 9B 00 32 00
                               4A 00"/>)";

// The machine described by the <machine> body; the test fails when the
// scenario does not load.
inline std::unique_ptr<sim::SimMachine> machineFrom(std::string_view body) {
    auto machine = std::make_unique<sim::SimMachine>();
    std::wstring error;
    const std::string xml = "<machine>" + std::string(body) + "</machine>";
    EXPECT_TRUE(sim::loadScenario(*machine, xml, ".", error)) << wideToUtf8(error);
    return machine;
}

}  // namespace pos::testing
