// After the first install: another printer without restarting, Back after a
// failed install, the printing preferences and the support report from the
// finished page.
#include "ui/wizard_fixture.h"

#include "app/support_report.h"
#include "base/text.h"
#include "engine/log_file.h"
#include "output/print_ui.h"
#include "formats/archive/zip_archive.h"

namespace pos::test {
namespace {

class NextInstallTest : public WizardTest {
protected:
    void SetUp() override {
        loadScenario("remove-old-x64.xml");
        for (const wchar_t* name : {L"COM3:", L"COM4:"})
            machine.spoolerPorts.ports.push_back(PortInfo2{name, L"Local Port", L"Local Port"});
        // Every install line also goes to the log file, as in the product.
        const PreparedLogFile log = prepareDefaultLogFile(machine.platform().session, machine.platform().fileSystem,
                                                           machine.platform().clock);
        ASSERT_EQ(log.error, 0u);
        context.logFile = std::make_shared<LogFile>(machine.platform().fileSystem, machine.platform().clock, log.path);
    }
    const PrinterInfo2* printer(const std::wstring& name) {
        for (const auto& p : machine.spooler.printers)
            if (p.printerName == name) return &p;
        return nullptr;
    }
    bool finishedRowShown() { return ui().find(L"hor_btn_h1")->isVisible(); }
    // Installs with what the settings page shows and waits for the finished row.
    void install() {
        auto u = ui();
        ASSERT_TRUE(u.click(L"btn_start_install"));
        ASSERT_TRUE(waitForInstall());
        ASSERT_TRUE(u.pumpUntil([&] { return finishedRowShown(); }));
    }
    void choosePort(const std::wstring& name) {
        const auto rows = comboRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == name) {
                ASSERT_TRUE(ui().pickRow(L"cbox_port_list", static_cast<int>(i)));
            }
        ASSERT_EQ(context.settings.portName, name);
    }
    std::string logFileText() {
        auto read = context.logFile->readBack();
        return {read.value.begin(), read.value.end()};
    }
};

TEST_F(NextInstallTest, AnotherPrinterStartsAfreshAndTheSecondInstallAddsASecondQueue) {
    ASSERT_TRUE(openWizard());
    auto u = ui();
    const InstallSettings atStart = context.settings;
    const std::vector<std::wstring> portsAtStart = comboRows();
    // The first printer: the 58 mm model on COM3:, made the default.
    choosePort(L"COM3:");
    ASSERT_TRUE(u.click(L"option_selected_defaultPrinter"));
    install();
    const std::wstring first = context.settings.printerName;
    ASSERT_NE(printer(first), nullptr);
    EXPECT_TRUE(u.visible(L"btn_setup_preferences"));
    EXPECT_EQ(u.text(L"btn_setup_another"), text(L"main.btn.another"));

    // A port appears meanwhile: the refreshed list shows it.
    machine.spoolerPorts.ports.push_back(PortInfo2{L"COM9:", L"Local Port", L"Local Port"});
    ASSERT_TRUE(u.click(L"btn_setup_another"));
    EXPECT_TRUE(u.visible(L"tab_panel_install_portList"));
    EXPECT_FALSE(u.visible(L"hor_btn_h1"));
    EXPECT_TRUE(u.runs(L"wordedit_installInfo").empty());
    EXPECT_EQ(comboRows().size(), portsAtStart.size() + 1);
    EXPECT_EQ(context.settings.portName, atStart.portName);
    EXPECT_EQ(context.settings.modelId, atStart.modelId);
    EXPECT_EQ(context.settings.printerName, atStart.printerName);
    EXPECT_FALSE(context.settings.setDefault);
    EXPECT_TRUE(context.settings.deleteOldDriver);
    EXPECT_FALSE(u.selected(L"option_selected_defaultPrinter"));
    EXPECT_TRUE(u.selected(L"option_delete_olddriver"));
    EXPECT_EQ(u.curSel(L"listex_install_modelchild"), 0);
    EXPECT_TRUE(context.printersToDelete.empty());

    // The second printer: the 80 mm model on COM4:. The first queue stays
    // (another model's), the second is new.
    ASSERT_TRUE(u.pickRow(L"listex_install_modelchild", 1));
    choosePort(L"COM4:");
    install();
    const std::wstring second = context.settings.printerName;
    ASSERT_NE(printer(second), nullptr);
    ASSERT_NE(printer(first), nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(printer(first)->portName, L"COM3:");
    EXPECT_EQ(printer(second)->portName, L"COM4:");
    EXPECT_EQ(printer(second)->driverName, L"RX-POS80");
    // The pane shows the second install; the log file both.
    EXPECT_EQ(logText().find(first), std::wstring::npos);
    EXPECT_NE(logText().find(second), std::wstring::npos);
    const std::string file = logFileText();
    EXPECT_NE(file.find(wideToUtf8(first)), std::string::npos);
    EXPECT_NE(file.find(wideToUtf8(second)), std::string::npos);
}

TEST_F(NextInstallTest, BackAfterARefusedInstallKeepsTheChoicesAndTheRetrySucceedsOnAnotherPort) {
    // The spooler refuses the first queue only.
    machine.faults.add(sim::FaultRule{L"AddPrinterW", L"", 1796, 1, 0});
    ASSERT_TRUE(openWizard());
    auto u = ui();
    ASSERT_TRUE(u.pickRow(L"listex_install_modelchild", 1));
    choosePort(L"COM3:");
    ASSERT_TRUE(u.click(L"option_delete_olddriver"));  // keep the old drivers
    const std::wstring modelName = context.settings.printerName;
    install();
    EXPECT_EQ(printer(context.settings.printerName), nullptr);
    EXPECT_FALSE(u.visible(L"btn_setup_preferences"));
    EXPECT_EQ(u.text(L"btn_setup_another"), text(L"main.btn.back"));

    ASSERT_TRUE(u.click(L"btn_setup_another"));
    EXPECT_TRUE(u.visible(L"tab_panel_install_portList"));
    EXPECT_TRUE(u.runs(L"wordedit_installInfo").empty());
    // Model, port and options as the technician left them; the printer name
    // is the model's own again, for the next install to make unique.
    EXPECT_EQ(u.curSel(L"listex_install_modelchild"), 1);
    EXPECT_EQ(context.settings.modelId, 7);
    EXPECT_EQ(context.settings.portName, L"COM3:");
    EXPECT_EQ(comboRows()[static_cast<std::size_t>(u.curSel(L"cbox_port_list"))], L"COM3:");
    EXPECT_FALSE(context.settings.deleteOldDriver);
    EXPECT_FALSE(u.selected(L"option_delete_olddriver"));
    EXPECT_EQ(context.settings.printerName, modelName);

    choosePort(L"COM4:");
    install();
    const PrinterInfo2* created = printer(context.settings.printerName);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->portName, L"COM4:");
    EXPECT_EQ(created->driverName, L"RX-POS80");
    EXPECT_EQ(u.text(L"btn_setup_another"), text(L"main.btn.another"));
}

TEST_F(NextInstallTest, PreferencesOpenThePrintUiPreferencesOfTheNewPrinter) {
    ASSERT_TRUE(openWizard());
    install();
    const std::size_t before = machine.shell.runs.size();
    ASSERT_TRUE(ui().click(L"btn_setup_preferences"));
    ASSERT_EQ(machine.shell.runs.size(), before + 1);
    const auto& run = machine.shell.runs[before];
    EXPECT_EQ(run.parameters, L" printui.dll, PrintUIEntry /e /n\"" + context.settings.printerName + L"\" ");
    EXPECT_EQ(fileNameOfPath(run.file), L"rundll32.exe");
    EXPECT_EQ(run.ownerWindow, window->handle().native);
}

TEST_F(NextInstallTest, SaveReportWritesTheZipIntoTheLogFolderAndSaysWhere) {
    ASSERT_TRUE(openWizard());
    install();
    ASSERT_TRUE(ui().click(L"btn_save_report"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::wstring shown = boxes.shown()[0].text;
    const std::wstring folder = context.logFile->path().substr(0, context.logFile->path().rfind(L'\\'));
    const std::wstring saved = text(L"tip.reportsaved");
    ASSERT_EQ(shown.substr(0, saved.find(L"%s")), saved.substr(0, saved.find(L"%s")));
    const std::wstring path = shown.substr(saved.find(L"%s"));
    EXPECT_EQ(path.substr(0, folder.size() + 1), folder + L"\\");
    auto bytes = machine.platform().fileSystem.readFile(path);
    ASSERT_TRUE(bytes.ok()) << wideToUtf8(path);
    auto zip = tk::ZipArchive::open(std::move(bytes.value));
    ASSERT_TRUE(zip.has_value());
    std::vector<std::uint8_t> log;
    ASSERT_EQ(zip->extract("install.log", log), tk::ZipError::None);
    EXPECT_EQ(std::string(log.begin(), log.end()), logFileText());
}

}  // namespace
}  // namespace pos::test
