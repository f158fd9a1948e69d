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
