// The product's entry for a command line: the wizard's start-up, then the
// command; a list brings up no COM, an install COM without OLE.
#include <gmock/gmock.h>

#include "cli/command_entry.h"
#include "cli/exit_codes.h"
#include "cli_test_support.h"

namespace pos::test {
namespace {

class QuietToolkit final : public tk::Toolkit {
public:
    explicit QuietToolkit(tk::ResourceManager& resources) : resources_(resources) {}
    void setInstance(void*) override {}
    void setResourceKind(tk::ResourceKind) override {}
    tk::ResourceManager& resources() override { return resources_; }
    tk::MessageBoxes& messageBoxes() override { return boxes_; }
    void runMessageLoop() override { ADD_FAILURE() << "a command line runs no message loop"; }
    void shutdown() override { ++shutdowns; }
    int shutdowns = 0;

private:
    tk::ResourceManager& resources_;
    tk::RecordingMessageBoxes boxes_;
};

using CliEntryTest = CliTest;

TEST_F(CliEntryTest, ArgumentsRunTheCommandInsteadOfTheWizard) {
    EXPECT_FALSE(cli::hasArguments(L""));
    EXPECT_FALSE(cli::hasArguments(L"  \t"));
    EXPECT_TRUE(cli::hasArguments(L" /?"));

    load(kShopPc);
    auto files = testpackage::driverPackageFiles();
    files["res.xml"] = "<Res/>";
    files["lan_en.xml"] = readSkinFile("lan_en.xml");
    machine.setResource(129, L"ZIPRES", testpackage::packZip(files));
    QuietToolkit toolkit(resources);
    EntryServices services{machine.platform(), toolkit, nullptr, context};
    EXPECT_EQ(cli::runCommandLine(services, nullptr, L"/list-models"), cli::exitcode::kSuccess);
    EXPECT_THAT(console(), ::testing::HasSubstr(L"6\tPOS Printers\t58mm Series printer\tRX-POS58\r\n"));
    EXPECT_EQ(machine.com.coInitializeCalls, 0);
    EXPECT_EQ(toolkit.shutdowns, 1);

    EXPECT_EQ(cli::runCommandLine(services, nullptr, L"/install /model 6 /port USB001 /quiet"), cli::exitcode::kSuccess);
    EXPECT_EQ(machine.com.coInitializeCalls, 1);
    EXPECT_EQ(machine.com.oleInitializeCalls, 0);
    EXPECT_EQ(machine.com.coUninitializeCalls, 1);
}

}  // namespace
}  // namespace pos::test
