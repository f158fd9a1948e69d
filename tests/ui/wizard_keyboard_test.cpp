// The wizard from the keyboard alone: Tab and Shift+Tab through every
// control of the settings page and the finished page in reading order, the
// model list moved with the arrows, Home and End and chosen with Space,
// options and buttons worked with Space and Enter.
#include "ui/wizard_fixture.h"

#include <functional>

#include "base/text.h"

namespace pos::test {
namespace {

constexpr unsigned kTab = 0x09, kEnter = 0x0D, kSpace = 0x20, kEnd = 0x23, kHome = 0x24, kUp = 0x26, kDown = 0x28;

struct KeyStep {
    unsigned key;
    bool shift;
    const wchar_t* focused;  // the control that has the focus afterwards
    std::function<bool()> state = nullptr;  // what else holds afterwards
};

class KeyboardTest : public WizardTest {
protected:
    std::wstring focusedName() {
        const tk::Control* f = window->paintManager().focused();
        return f ? f->name() : L"(none)";
    }
    void play(const std::vector<KeyStep>& steps) {
        auto u = ui();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const KeyStep& s = steps[i];
            u.pressKey(s.key, s.shift);
            u.pump();
            SCOPED_TRACE("step " + std::to_string(i + 1));
            EXPECT_EQ(focusedName(), s.focused);
            if (s.state) {
                EXPECT_TRUE(s.state());
            }
        }
    }
    int modelRow() { return ui().curSel(L"listex_install_modelchild"); }
    int modelId() const { return context.settings.modelId; }
};

TEST_F(KeyboardTest, SettingsPageInReadingOrderWithTheModelListAndOptions) {
    loadScenario("usb-shop-counter.xml");
    ASSERT_TRUE(openWizard());
    auto model = [this](int row, int id) { return [this, row, id] { return modelRow() == row && modelId() == id; }; };
    play({
        {kTab, false, L"ModelParent"},
        {kTab, false, L"listex_install_modelchild", model(0, 6)},
        {kDown, false, L"listex_install_modelchild", model(1, 7)},
        {kDown, false, L"listex_install_modelchild", model(1, 7)},  // the last row stays
        {kHome, false, L"listex_install_modelchild", model(0, 6)},
        {kEnd, false, L"listex_install_modelchild", model(1, 7)},
        {kUp, false, L"listex_install_modelchild", model(0, 6)},
        {kSpace, false, L"listex_install_modelchild", model(0, 6)},
        {kTab, false, L"btn_print_self"},
        {kTab, false, L"btn_print_test"},
        {kTab, false, L"cbox_port_list"},
        {kTab, false, L"btn_configure_port"},
        {kTab, false, L"option_delete_olddriver"},
        {kSpace, false, L"option_delete_olddriver",
         [this] { return !context.settings.deleteOldDriver && !ui().selected(L"option_delete_olddriver"); }},
        {kTab, false, L"option_selected_defaultPrinter"},
        {kEnter, false, L"option_selected_defaultPrinter",
         [this] { return context.settings.setDefault; }},
        {kTab, false, L"btn_addport_net"},
        {kSpace, false, L"btn_addport_net", [this] { return dialogs.opened.size() == 1; }},
        {kTab, false, L"btn_addport_blue"},
        {kTab, false, L"btn_checked_usbport"},
        {kTab, false, L"btn_start_install"},
        {kTab, false, L"btn_setup_cancel"},
        {kTab, false, L"minbtn"},
        {kTab, false, L"closebtn"},
        {kTab, false, L"ModelParent"},  // round again
        {kTab, true, L"closebtn"},
        {kTab, true, L"minbtn"},
        {kTab, true, L"btn_setup_cancel"},
        {kTab, true, L"btn_start_install"},
        {kTab, true, L"btn_checked_usbport"},
    });
}

TEST_F(KeyboardTest, InstallAndTheFinishedPageFromTheKeyboard) {
    loadScenario("usb-shop-counter.xml");
    ASSERT_TRUE(openWizard());
    auto u = ui();
    // Shift+Tab from nowhere starts on the caption's buttons, which come
    // after the page's Cancel.
    for (int i = 0; i < 4; ++i) u.pressKey(kTab, true);
    EXPECT_EQ(focusedName(), L"btn_start_install");
    u.pressKey(kEnter);
    ASSERT_TRUE(waitForInstall());
    ASSERT_TRUE(u.pumpUntil([&] { return u.visible(L"hor_btn_h1"); }));
    // The finished page: the report link, then the buttons, left to right.
    play({
        {kTab, false, L"btn_save_report"},
        {kTab, false, L"btn_setup_preferences"},
        {kTab, false, L"btn_setup_properties"},
        {kTab, false, L"btn_setup_testpage"},
        {kTab, false, L"btn_setup_another"},
        {kTab, false, L"btn_setup_cancel"},
        {kTab, true, L"btn_setup_another"},
        {kEnter, false, L"btn_setup_another",
         [this] { return ui().visible(L"tab_panel_install_portList"); }},
        {kTab, false, L"ModelParent"},
    });
}

}  // namespace
}  // namespace pos::test
