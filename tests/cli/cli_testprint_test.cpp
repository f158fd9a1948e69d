// /testprint: the wizard's test document or self-test straight to the port,
// the exit code from the write.
#include <gmock/gmock.h>

#include "cli_test_support.h"
#include "cli/exit_codes.h"

namespace pos::test {
namespace {

namespace code = cli::exitcode;

class CliTestPrintTest : public CliTest {
protected:
    CliTestPrintTest() {
        std::wstring error;
        EXPECT_TRUE(sim::loadScenarioFile(machine, std::string(POS_SKIN_DIR) + "/../scenarios/print-ports.xml", error));
    }
    std::size_t received(const std::wstring& path) {
        std::lock_guard lock(machine.mutex);
        for (const auto& d : machine.deviceIo.devices)
            if (d.path == path) return d.received.size();
        return 0;
    }
};

TEST_F(CliTestPrintTest, TestDocumentAndSelfTestReachThePort) {
    EXPECT_EQ(run(L"/testprint /model 6 /port COM3:"), code::kSuccess);
    const std::size_t document = received(L"\\\\.\\COM3");
    EXPECT_GT(document, 100u);
    EXPECT_EQ(run(L"/testprint /model 6 /port COM3: /self"), code::kSuccess);
    const std::size_t selfTest = received(L"\\\\.\\COM3") - document;
    EXPECT_GT(selfTest, 0u);
    EXPECT_LT(selfTest, document);
    // A test print changes no queue and needs no lock or log file.
    EXPECT_TRUE(machine.spooler.printers.empty());
    EXPECT_FALSE(sim::simFolderExists(machine, L"C:\\ProgramData\\Corvalen"));
}

TEST_F(CliTestPrintTest, APrinterThatTakesNothingFailsWith1603AndSaysWhy) {
    EXPECT_EQ(run(L"/testprint /model 6 /port LPT2:"), code::kFailure);
    EXPECT_FALSE(console().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace pos::test
