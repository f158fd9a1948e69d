// The wizard on a damaged archive, and on a machine with hundreds of ports
// and Chinese names: a usable window or a clear message, never a crash, and
// buttons that stay whole.
#include "ui/wizard_fixture.h"

#include "base/text.h"
#include "platform/sim/scenario_file.h"
#include "toolkit/window/system_messages.h"
#include "toolkit/controls/list.h"
#include "toolkit/headless/headless_window.h"
#include "ui/window_messages.h"

namespace pos::test {
namespace {

using RobustnessTest = WizardTest;

TEST_F(RobustnessTest, WindowWithoutItsLayoutSaysSoAndCloses) {
    auto files = wizardArchiveFiles(false);
    files.erase("main.xml");
    useArchive(files);
    loadScenario("usb-shop-counter.xml");
    openWizard();
    ui().pump();
    ASSERT_EQ(boxTexts(), std::vector<std::wstring>{text(L"tip.layoutdamaged")});
    EXPECT_FALSE(window->isAlive());
    EXPECT_EQ(tk::takeHeadlessQuitCode(), 0);
    EXPECT_FALSE(context.pageSwitch);
}

TEST_F(RobustnessTest, DamagedPartsOfTheArchiveStillGiveAUsableWizard) {
    const struct Case {
        const char* what;
        std::function<void(std::map<std::string, std::string>&)> damage;
        bool pagesLost = false;
    } cases[] = {
        {"broken row template", [](auto& f) { f["listitemex_model.xml"] = "<ListContainerElement><Label name="; }},
        {"row template missing", [](auto& f) { f.erase("listitemex_model.xml"); }},
        {"images missing",
         [](auto& f) {
             for (auto it = f.begin(); it != f.end();)
                 it = (it->first.ends_with(".png") || it->first.ends_with(".gif")) ? f.erase(it) : std::next(it);
         }},
        {"language file damaged", [](auto& f) { f["lan_en.xml"] = "<Res><Text id=\"mainTitle\" value=\"\xff"; }},
        {"layout cut short", [](auto& f) { f["main.xml"].resize(f["main.xml"].size() * 2 / 3); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto files = wizardArchiveFiles(false);
        c.damage(files);
        useArchive(files);
        tk::CPaintManagerUI::resetSharedDefinitions();
        sim::SimMachine local;
        std::wstring error;
        ASSERT_TRUE(sim::loadScenarioFile(local, std::string(POS_SKIN_DIR) + "/../scenarios/usb-shop-counter.xml", error));
        AppContext localContext(AppServices{local.platform(), resources, kWindowMessageView});
        localContext.languages = context.languages;
        CMainWnd w(localContext, boxes);
        w.setDialogs(&dialogs);
        ASSERT_TRUE(w.create(tk::WindowHandle{}, L"printer driver", tk::wm::kWsOverlappedWindow, 0, 0, 560, 400));
        tk::UiDriver u(w);
        u.pump();
        if (c.pagesLost) {
            EXPECT_FALSE(w.isAlive());
            ASSERT_FALSE(boxes.shown().empty());
            EXPECT_EQ(boxes.shown().back().text, text(L"tip.layoutdamaged"));
            continue;
        }
        ASSERT_TRUE(u.pumpUntil([&] { return !localContext.usbPrintersBeingRead(); }));
        auto* list = u.find<tk::ListEx>(L"listex_install_modelchild");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->rowCount(), 2);
        EXPECT_NE(w.paintManager().findSubControlByName(list->rowAt(1), L"label1"), nullptr);
        ASSERT_TRUE(u.pickRow(L"listex_install_modelchild", 1));
        EXPECT_EQ(localContext.settings.modelId, 7);
        EXPECT_EQ(localContext.settings.portName, L"USB001");
        (void)u.rect(L"btn_start_install");
    }
}

TEST_F(RobustnessTest, HundredsOfPortsAndChineseNamesKeepTheButtonsWhole) {
    loadScenario("win11-x64-zh.xml");
    for (int i = 0; i < 300; ++i)
        machine.spoolerPorts.ports.push_back(PortInfo2{L"IP_\u6536\u94F6\u53F0\u6253\u5370\u673A_\u7B2C" + decimal(i) +
                                                           L"\u53F7_\u53A8\u623F\u5907\u7528\u7EBF\u8DEF",
                                                       L"Standard TCP/IP Port", L"Standard TCP/IP Port"});
    ASSERT_TRUE(openWizard());
    auto u = ui();
    ASSERT_EQ(comboRows().size(), context.ports.size());
    ASSERT_GE(context.ports.size(), 300u);
    ASSERT_TRUE(u.pickRow(L"cbox_port_list", static_cast<int>(context.ports.size()) - 1));

    const tk::Rect client{0, 0, window->paintManager().clientSize().cx, window->paintManager().clientSize().cy};
    const tk::Rect combo = u.rect(L"cbox_port_list");
    for (const wchar_t* name : {L"btn_print_self", L"btn_print_test", L"btn_configure_port", L"btn_addport_net",
                                L"btn_addport_blue", L"btn_checked_usbport", L"btn_start_install"}) {
        SCOPED_TRACE(wideToUtf8(name));
        const tk::Control* button = u.find(name);
        ASSERT_NE(button, nullptr);
        const tk::Rect r = u.rect(name);
        EXPECT_GE(r.width(), window->paintManager().scale(button->minWidth()));
        EXPECT_GT(r.height(), 0);
        EXPECT_GE(r.left, client.left);
        EXPECT_LE(r.right, client.right);
        EXPECT_LE(r.bottom, client.bottom);
        EXPECT_TRUE(r.intersect(combo).width() <= 0 || r.intersect(combo).height() <= 0);
    }
}

}  // namespace
}  // namespace pos::test
