// The wizard as it comes up: the settings page with the machine's facts,
// the model list and the port combo, the title, the rows of the installing
// page, and settings that describe what the page shows.
#include "ui/wizard_fixture.h"

#include "base/text.h"
#include "ui/window_messages.h"
#include "catalog/model_catalog.h"
#include "sysinfo/system_facts.h"
#include "toolkit/controls/container.h"
#include "toolkit/controls/list.h"

namespace pos::test {
namespace {

using StartTest = WizardTest;

TEST_F(StartTest, FreshMachineShowsTheSettingsPageWithTheReceiptPrintersPortChosen) {
    loadScenario("usb-shop-counter.xml");
    ASSERT_TRUE(openWizard());
    auto u = ui();

    EXPECT_TRUE(u.visible(L"tab_panel_install_portList"));
    EXPECT_FALSE(u.visible(L"tab_panel_install_installing"));
    EXPECT_EQ(context.pageSwitch.window, window->handle());
    EXPECT_EQ(context.mainWindow, window->handle());
    // The fixture's driver package is the generated placeholder: the title
    // says that no driver can be installed with this build.
    const std::wstring title = text(L"mainTitle") + L"  V2.1.1  " + text(L"about.nodriverfiles");
    EXPECT_EQ(u.native()->title(), title);
    EXPECT_EQ(u.text(L"title_lb"), title);

    Platform& p = machine.platform();
    const std::pair<const wchar_t*, std::wstring> facts[] = {
        {L"lab_cpuname", ReadProcessorName(p.registry)},
        {L"lab_architecture", ReadArchitectureName(p.system)},
        {L"lab_sysversion", VersionLabelText(ReadWindowsVersion(p.registry, p.system))},
        {L"lab_sysbuild", ReadWindowsVersion(p.registry, p.system).buildText},
    };
    for (const auto& [label, value] : facts) {
        EXPECT_EQ(u.text(label), value) << wideToUtf8(label);
        EXPECT_EQ(u.toolTip(label), value) << wideToUtf8(label);
    }

    // Every listed port, USB ones with their printer's name; the receipt
    // printer (0485/0055) is chosen, not the first row.
    EXPECT_EQ(comboRows(), (std::vector<std::wstring>{L"LPT1:", L"COM1:", L"COM5", L"USB001 - POS-80 Receipt",
                                                      L"USB002 - \u6807\u7B7E\u6253\u5370\u673A",
                                                      L"USB003 - POS-58", L"IP_192.168.1.50", L"IP_192.168.1.51"}));
    EXPECT_EQ(u.curSel(L"cbox_port_list"), 3);
    EXPECT_EQ(context.settings.portName, L"USB001");
    EXPECT_TRUE(u.selected(L"option_delete_olddriver"));
    EXPECT_FALSE(u.selected(L"option_selected_defaultPrinter"));

    // The installing page waits with its running row.
    EXPECT_FALSE(u.find(L"hor_btn_h1")->isVisible());
    EXPECT_TRUE(u.find(L"hor_btn_h2")->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(StartTest, TitleSaysWhenTheArchiveHoldsNoDriverFilesOfTheMaker) {
    auto maker = wizardArchiveFiles(false);
    maker["driver/c15/corvalen.cer"] = std::string("0\x82\x03\x10", 4) + "certificate bytes";
    maker["driver/c15/Driver32/PAGEPOS58LABELUI_TY.dll"] = "MZ\x90 driver code";
    const std::pair<std::map<std::string, std::string>, bool> cases[] = {
        {wizardArchiveFiles(true), true},   // the generated placeholder package
        {wizardArchiveFiles(false), true},  // no driver tree at all
        {maker, false},
    };
    for (const auto& [files, notice] : cases) {
        useArchive(files);
        ASSERT_TRUE(openWizard());
        const std::wstring plain = text(L"mainTitle") + L"  V2.1.1";
        EXPECT_EQ(ui().native()->title(), notice ? plain + L"  " + text(L"about.nodriverfiles") : plain);
        window.reset();
    }
}

TEST_F(StartTest, ModelListShowsTheCatalogGroupAndTheSettingsNameItsSelectedRow) {
    loadScenario("install-fresh-x64.xml");
    ASSERT_TRUE(openWizard());
    auto u = ui();

    const auto models = context.catalog.modelsOfGroup(2);
    auto* list = u.find<tk::ListEx>(L"listex_install_modelchild");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rowCount(), static_cast<int>(models.size()));
    for (int i = 0; i < list->rowCount(); ++i) {
        tk::Control* row = list->rowAt(i);
        EXPECT_EQ(row->name(), L"listex_item_ModelChild");
        EXPECT_EQ(row->userData(), decimal(models[static_cast<std::size_t>(i)].modelId));
        tk::Control* label = window->paintManager().findSubControlByName(row, L"label1");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->displayText(), text(models[static_cast<std::size_t>(i)].nameId.c_str()));
    }
    // The group bar: one option per group, the start group selected.
    auto* bar = u.find<tk::Container>(L"install_hor_model_parent");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), static_cast<int>(context.catalog.groups.size()));
    EXPECT_EQ(bar->itemAt(0)->name(), L"ModelParent");
    EXPECT_EQ(bar->itemAt(0)->displayText(), text(L"model.printer.pos"));

    // The row shown selected is the model an immediate install would
    // install: its id and its own driver and printer names.
    const int shown = list->curSel();
    ASSERT_GE(shown, 0);
    const int shownId = models[static_cast<std::size_t>(shown)].modelId;
    EXPECT_EQ(context.settings.modelId, shownId);
    EXPECT_EQ(context.settings.listModelId, shownId);
    EXPECT_EQ(context.settings.listGroupId, 2);
    EXPECT_EQ(context.settings.driverName, context.modelDriverSets[shownId].driverName);
    EXPECT_EQ(context.settings.printerName, context.modelDriverSets[shownId].printerName);
    EXPECT_NE(context.settings.driverName, L"MQ-LABEL");

    // Choosing another row chooses that model; a model without a driver
    // set leaves no stale names behind.
    for (int i = 0; i < list->rowCount(); ++i) {
        ASSERT_TRUE(u.pickRow(L"listex_install_modelchild", i));
        const int id = models[static_cast<std::size_t>(i)].modelId;
        EXPECT_EQ(context.settings.modelId, id);
        EXPECT_EQ(context.settings.listModelId, id);
        const auto set = context.modelDriverSets.find(id);
        ASSERT_NE(set, context.modelDriverSets.end());
        EXPECT_EQ(context.settings.driverName, set->second.driverName);
        EXPECT_EQ(context.settings.printerName, set->second.printerName);
    }
    // Clicking the group again keeps the chosen row and its model.
    const int last = models.back().modelId;
    ASSERT_TRUE(u.click(bar->itemAt(0)));
    EXPECT_EQ(list->curSel(), list->rowCount() - 1);
    EXPECT_EQ(context.settings.modelId, last);
}

TEST_F(StartTest, MessagesForControlsTheLayoutLacksChangeNothing) {
    loadScenario("install-fresh-x64.xml");
    ASSERT_TRUE(openWizard());
    auto u = ui();
    ASSERT_FALSE(u.exists(L"ani_gif_delete"));
    ASSERT_FALSE(u.exists(L"btn_setup_next"));
    UiTextMessage record{L"Next", 0, 0, 0};
    window->sendMessage(msg::kRemovalAnimation, 1);
    window->sendMessage(msg::kNextButton, 1, reinterpret_cast<std::intptr_t>(&record));
    window->sendMessage(msg::kNextButton, 0, 0);
    window->sendMessage(msg::kPreviousButton, 1, 0);
    window->sendMessage(msg::kInstallLog, 0, 0);
    EXPECT_TRUE(u.visible(L"tab_panel_install_portList"));
    EXPECT_TRUE(u.runs(L"wordedit_installInfo").empty());
    // The printer buttons follow 758 together.
    window->sendMessage(msg::kPrinterButtons, 1);
    EXPECT_TRUE(u.find(L"btn_setup_properties")->isVisible());
    EXPECT_TRUE(u.find(L"btn_setup_testpage")->isVisible());
    window->sendMessage(msg::kPrinterButtons, 0);
    EXPECT_FALSE(u.find(L"btn_setup_properties")->isVisible());
    EXPECT_FALSE(u.find(L"btn_setup_testpage")->isVisible());
}

TEST_F(StartTest, ChineseMachineStartsInChinese) {
    loadScenario("print-ports.xml");
    ASSERT_TRUE(openWizard());
    EXPECT_EQ(context.languageId, kLangChinese);
    EXPECT_EQ(ui().text(L"btn_start_install"), text(L"main.btn.startinstall"));
    EXPECT_EQ(text(L"mainTitle").find(L"POS Printer"), std::wstring::npos);
    EXPECT_EQ(comboRows(), (std::vector<std::wstring>{L"COM3:", L"LPT1:", L"LPT2:", L"IP_printer.local"}));
    // No receipt printer on USB: the first row.
    EXPECT_EQ(ui().curSel(L"cbox_port_list"), 0);
    EXPECT_EQ(context.settings.portName, L"COM3:");
}

}  // namespace
}  // namespace pos::test
