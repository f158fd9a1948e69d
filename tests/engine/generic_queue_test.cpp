// The queue on the system's "Generic / Text Only" driver: from the system's
// own INF through the driver store, else through the print UI of the
// system's own architecture.
#include "engine_test_support.h"
#include "support/install_steps_support.h"

namespace pos::test {
namespace {

using GenericQueueTest = EngineTest;

InstallResult installGeneric(AppContext& c) {
    InstallResult result;
    runStep(c, [&](InstallPlan& p, AppInstallLog& log) { InstallGenericQueue(p, c.installServices(), log, result); });
    return result;
}

TEST_F(GenericQueueTest, TheInboxDriverComesFromTheDriverStoreWithoutAPath) {
    // The driver store takes no INF by its place in %windir%\inf: the system's
    // own INF is asked for with none.
    context.settings.openProperties = false;
    const InstallResult result = installGeneric(context);
    EXPECT_TRUE(result.driverRegistered);
    EXPECT_TRUE(result.printerCreated);
    EXPECT_NE(driver(L"Generic / Text Only", L"Windows x64"), nullptr);
    ASSERT_NE(printer(L"RX-POS58"), nullptr);
    EXPECT_EQ(printer(L"RX-POS58")->driverName, L"Generic / Text Only");
    EXPECT_TRUE(machine.shell.runs.empty());  // no print UI install needed
    EXPECT_TRUE(redTexts().empty());
    // The simulated driver store answers as Windows does.
    EXPECT_EQ(machine.platform().spooler.installDriverFromPackage(L"C:\\Windows\\inf\\ntprint.inf",
                                                                   L"Generic / Text Only", L"Windows x64"),
              err::kInvalidParameter);
}

TEST_F(GenericQueueTest, ThePrintUiFallbackIsTheSystemsOwnArchitectures) {
    // Under WOW64 the system directory this program sees holds the 32-bit
    // rundll32; the 64-bit one is started through Sysnative.
    const struct {
        std::uint16_t architecture;
        const wchar_t* program;
    } cases[] = {{arch::kAmd64, L"C:\\Windows\\Sysnative\\rundll32.exe"},
                 {arch::kX86, L"C:\\Windows\\system32\\rundll32.exe"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.program));
        machine.shell.runs.clear();
        machine.os.nativeArchitecture = c.architecture;
        machine.spooler.inboxDriver = sim::SimSpoolerState::InboxDriver::Missing;
        (void)installGeneric(context);
        ASSERT_EQ(machine.shell.runs.size(), 1u);  // started: the program is there
        EXPECT_EQ(machine.shell.runs[0].file, c.program);
        EXPECT_EQ(machine.shell.runs[0].parameters,
                  L"printui.dll, PrintUIEntry /ia /m \"Generic / Text Only\" /f \"C:\\Windows\\inf\\ntprint.inf\" /q");
    }
}

}  // namespace
}  // namespace pos::test
