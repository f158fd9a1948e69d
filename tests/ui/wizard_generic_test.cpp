// The wizard without the maker's driver files: it asks before it puts the
// queue on the system's "Generic / Text Only" driver; and it names the log
// file at the top of the log pane.
#include <memory>

#include "engine/log_file.h"
#include "platform/sim/sim_file_system.h"
#include "ui/wizard_fixture.h"

namespace pos::test {
namespace {

class GenericWizardTest : public WizardTest {
protected:
    void prepare() {
        loadScenario("install-fresh-x64.xml");
        machine.spoolerPorts.ports.push_back(PortInfo2{L"COM3:", L"Local Port", L"Local Port"});
        useArchive(wizardArchiveFiles(false));
        context.logFile = std::make_shared<LogFile>(machine.platform().fileSystem, machine.platform().clock,
                                                    L"C:\\ProgramData\\install.log");
    }
    const PrinterInfo2* queue() {
        for (const auto& p : machine.spooler.printers)
            if (p.printerName == L"RX-POS58") return &p;
        return nullptr;
    }
};

TEST_F(GenericWizardTest, DeclinedQuestionStartsNothing) {
    prepare();
    ASSERT_TRUE(openWizard());
    auto u = ui();
    dialogs.messageAnswer = 0;
    ASSERT_TRUE(u.click(L"btn_start_install"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].second, text(L"tip.askgenericdriver"));
    EXPECT_FALSE(context.installJobRunning());
    EXPECT_TRUE(u.visible(L"tab_panel_install_portList"));
    EXPECT_TRUE(machine.spooler.printers.empty());
}

TEST_F(GenericWizardTest, AcceptedQuestionMakesTheQueueAndTheLogNamesItsFile) {
    prepare();
    ASSERT_TRUE(openWizard());
    auto u = ui();
    dialogs.messageAnswer = 1;
    ASSERT_TRUE(u.click(L"btn_start_install"));
    ASSERT_TRUE(waitForInstall());
    const PrinterInfo2* created = queue();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->driverName, L"Generic / Text Only");
    const std::wstring log = logText();
    EXPECT_EQ(log.find(L"Log file: C:\\ProgramData\\install.log"), log.find(L"Log file:"));
    EXPECT_NE(log.find(L"Log file: C:\\ProgramData\\install.log"), std::wstring::npos);
    EXPECT_NE(log.find(text(L"tip.usegenericdriver")), std::wstring::npos);
    // The file holds the job's lines, not the pane's own first line.
    const auto file = sim::simFileContent(machine, L"C:\\ProgramData\\install.log");
    ASSERT_TRUE(file.has_value());
    const std::string bytes(file->begin(), file->end());
    EXPECT_NE(bytes.find("Generic / Text Only"), std::string::npos);
    EXPECT_EQ(bytes.find("Log file:"), std::string::npos);
}

}  // namespace
}  // namespace pos::test
