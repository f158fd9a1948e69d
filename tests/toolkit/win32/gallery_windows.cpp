/*
 * Sample windows for the gallery: a main window and popups that open the real skin layouts and
 * fill them with made-up data. The stress sample swaps in long Chinese text and many extra rows.
 * Each window fills its controls in initWindow, after the layout is built, looking them up by name
 * and skipping any that are missing. Only the main window ends the message loop, when it is
 * destroyed. makePopup maps a short key to a window class and layout.
 */
#include "gallery_windows.h"

#include "ui/main_window/activity_log.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/container.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/rich_edit.h"
#include "toolkit/layout/dialog_builder.h"
#include "toolkit/window/system_messages.h"

namespace pos::gallery {
namespace {

using namespace pos::tk;

// Stress mode puts this text into labels, rows and combo entries to overflow their widths.
const wchar_t kLongChinese[] = L"热敏票据打印机（型号 POS-80C 系列，带自动切刀与钱箱接口）";

// The tooltip repeats the text so clipped text can still be read. A name the layout lacks is
// skipped silently.
void setText(CPaintManagerUI& m, const wchar_t* name, const std::wstring& text) {
    if (Control* c = m.findControl(name)) {
        c->setText(text);
        c->setToolTip(text);
    }
}

// Appends a row from a template and fills its labels.
Control* addRow(CPaintManagerUI& m, ListEx& list, const wchar_t* templ, std::initializer_list<std::wstring> labels) {
    // Texts fill label1, label2, … in order, so {"A", "B"} sets label1 and label2. A text with no
    // matching label is dropped. Each filled label is made visible in case the template hides it.
    // A null row is returned as is.
    Control* row = list.add(DialogBuilder::create(templ, m));
    if (!row) return nullptr;
    int i = 1;
    for (const std::wstring& text : labels) {
        const std::wstring name = L"label" + std::to_wstring(i++);
        if (Control* label = m.findSubControlByName(row, name)) {
            label->setText(text);
            label->setToolTip(text);
            label->setVisible(true);
        }
    }
    return row;
}

class MainWindow : public WindowImplBase {
public:
    MainWindow(ResourceManager& resources, Platform& platform, const Sample& sample)
        : WindowImplBase(resources), platform_(platform), sample_(sample) {}
    std::wstring getWindowClassName() const override { return L"GalleryWnd"; }
    std::wstring getSkinFile() override { return L"XML_MAIN"; }

    void initWindow() override {
        CPaintManagerUI& m = paintManager();
        // Stress mode puts the long Chinese text in front of a long CPU name.
        const std::wstring cpu = sample_.stress ? std::wstring(kLongChinese) + L" Intel(R) Core(TM) i9-13900K CPU @ 3.00GHz"
                                                : L"Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz";
        setText(m, L"lab_cpuname", cpu);
        setText(m, L"lab_architecture", L"x64");
        setText(m, L"lab_sysversion", L"Windows 10 Pro(10.0)");
        setText(m, L"lab_sysbuild", L"19045");
        if (Control* title = m.findControl(L"title_lb"))
            title->setText(m.resources().getText(L"mainTitle") + L"  V2.1.1");
        fillGroups(m);
        fillModels(m);
        fillPorts(m);
        fillLog(m);
        // sample_.page is passed straight through as the tab index.
        if (auto* tab = m.find<TabLayout>(L"tab_switch")) tab->selectItem(sample_.page);
        // The stress view shows the port list dropped down, once the window is up.
        if (sample_.page == 0 && sample_.stress) tk::postMessage(handle(), kOpenPorts, 0, 0);
        if (sample_.page == 1 && sample_.stress) {
            // The finished state: the printer buttons row instead of Cancel.
            if (Control* row = m.findControl(L"hor_btn_h1")) row->setVisible(true);
            if (Control* row = m.findControl(L"hor_btn_h2")) row->setVisible(false);
        }
    }

    void onClick(Notification& n) override {
        // Both buttons close the window, and the base class still sees the click.
        if (n.senderIs(L"btn_setup_cancel") || n.senderIs(L"closebtn")) close(0);
        WindowImplBase::onClick(n);
    }

    std::intptr_t handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                      bool& handled) override {
        // Destroying the main window ends the gallery's message loop, whether it was closed by a
        // button or by the quit timer. The base class still handles the message afterwards.
        if (message == wm::kDestroy) postQuitMessage(0);
        if (message == kOpenPorts)
            if (auto* combo = paintManager().find<Combo>(L"cbox_port_list")) combo->activate();
        return WindowImplBase::handleCustomMessage(message, wParam, lParam, handled);
    }

private:
    static constexpr std::uint32_t kOpenPorts = 0x8001;  // WM_APP + 1

    // The three group options are built in code. All share the name ModelParent and differ only in
    // user data "2", "3" and "4". Their texts are language ids, except that stress mode gives
    // group "4" the long Chinese text. Only group "2" starts selected.
    void fillGroups(CPaintManagerUI& m) {
        auto* bar = m.find<Container>(L"install_hor_model_parent");
        if (!bar) return;
        const std::pair<const wchar_t*, const wchar_t*> groups[] = {
            {L"model.printer.pos", L"2"}, {L"model.printer.label", L"3"}, {L"model.printer.mobile", L"4"}};
        for (const auto& [id, data] : groups) {
            auto option = std::make_unique<Option>();
            Option* o = option.get();
            // o keeps a pointer to the option because the unique_ptr is moved into the bar.
            bar->add(std::move(option));
            o->setMinWidth(130);
            o->setResourceText(true);
            o->setText(sample_.stress && std::wstring(data) == L"4" ? std::wstring(kLongChinese) : std::wstring(id));
            o->setAttribute(L"style", L"style_model");
            o->setName(L"ModelParent");
            o->setUserData(data);
            if (std::wstring(data) == L"2") o->selected(true, false);
        }
    }

    void fillModels(CPaintManagerUI& m) {
        auto* list = m.find<ListEx>(L"listex_install_modelchild");
        if (!list) return;
        // Only the rows are shown; the header is hidden.
        list->setHeaderVisible(false);
        std::vector<std::wstring> names{L"model.printer.pos.58", L"model.printer.pos.80", L"model.printer.label.tspl"};
        if (sample_.stress)
            for (int i = 0; i < 12; ++i) names.push_back(kLongChinese + std::to_wstring(i));
        for (const std::wstring& id : names) {
            Control* row = addRow(m, *list, L"listitemex_model.xml", {id});
            if (!row) continue;
            // The row and its label1 are both marked so ids such as model.printer.pos.58 are shown
            // as language text.
            row->setResourceText(true);
            if (Control* label = m.findSubControlByName(row, L"label1")) label->setResourceText(true);
            row->setName(L"listex_item_ModelChild");
            row->setMinHeight(45);
        }
        // The first row starts selected.
        list->selectItem(0, false);
    }

    void fillPorts(CPaintManagerUI& m) {
        auto* combo = m.find<Combo>(L"cbox_port_list");
        if (!combo) return;
        std::vector<std::wstring> ports{L"USB001 - POS58 Printer", L"COM3:", L"IP_192.168.1.87", L"LPT1:"};
        if (sample_.stress) {
            ports[0] = std::wstring(L"USB001 - ") + kLongChinese;
            for (int i = 0; i < 400; ++i) ports.push_back(L"IP_10.0." + std::to_wstring(i / 250) + L"." + std::to_wstring(i % 250));
        }
        for (const std::wstring& port : ports) {
            auto row = std::make_unique<ListLabelElement>();
            row->setText(port);
            // Each port is a plain label element with a fixed height of 30.
            row->setFixedHeight(30);
            combo->add(std::move(row));
        }
        combo->selectItem(0, false);
    }

    void fillLog(CPaintManagerUI& m) {
        auto* log = m.find<RichEdit>(L"wordedit_installInfo");
        if (!log) return;
        const std::pair<const wchar_t*, bool> lines[] = {
            {L"Installing driver POS58 Printer on USB001", false},
            {L"Copying driver files to the spooler's driver directory", false},
            {L"Adding the printer driver failed: Access is denied.\r\n(5)", true},
            {L"打印机 POS58 Printer 已安装", false}};
        for (const auto& [text, red] : lines)
            appendLogLine(log, UiTextMessage{text, red ? std::uint8_t{1} : std::uint8_t{0}, 0, 1}, platform_.clock);
    }

    Platform& platform_;
    Sample sample_;
};

class PopupWindow : public WindowImplBase {
public:
    // One class serves every popup. The layout name, and which controls that layout holds, decide
    // what it fills.
    PopupWindow(ResourceManager& resources, std::wstring className, std::wstring layout, const Sample& sample)
        : WindowImplBase(resources), className_(std::move(className)), layout_(std::move(layout)), sample_(sample) {}
    std::wstring getWindowClassName() const override { return className_; }
    std::wstring getSkinFile() override { return layout_; }

    void initWindow() override {
        CPaintManagerUI& m = paintManager();
        const std::wstring name = sample_.stress ? std::wstring(kLongChinese) : L"BT-58 Printer";
        // The branches are tried in order: the message box by layout name, the others by the list
        // or edit they contain. A layout with none of these keeps its built-in content.
        if (layout_ == L"XML_MSG") {
            // Stress mode picks a different message id from the language table.
            setText(m, L"MessageText", m.resources().getText(sample_.stress ? L"tip.addlanportfail2" : L"tip.isdeleteport"));
        } else if (auto* list = m.find<ListEx>(L"listex_show_ble")) {
            const wchar_t* devices[] = {L"Printer_5B2E", L"MPT-II", L"QR-380A 蓝牙打印机"};
            int index = 0;
            for (const std::wstring& device : {name, std::wstring(devices[0]), std::wstring(devices[1]), std::wstring(devices[2])})
                if (Control* row = addRow(m, *list, L"listitemex_blue.xml", {device, L"DC-0D-30-12-34-5" + std::to_wstring(index)})) {
                    row->setName(L"listex_install_show_blue_item");
                    row->setUserData(std::to_wstring(index++));
                }
            list->selectItem(1, false);
            if (auto* info = m.find<RichEdit>(L"wordedit_selinfo")) info->appendText(name + L"\nDC-0D-30-12-34-50\n");
        } else if (auto* list = m.find<ListEx>(L"listex_install_show_usb")) {
            const std::wstring products[] = {name, L"POS58 Printer", L"Label Printer TSPL"};
            int index = 0;
            for (const std::wstring& product : products) {
                Control* row = addRow(m, *list, L"listitemex.xml",
                                      {L"USB00" + std::to_wstring(index + 1), L"VID_0485&PID_0055", product});
                if (!row) continue;
                row->setName(L"listex_install_show_usb_item");
                if (auto* o = dynamic_cast<Option*>(m.findSubControlByName(row, L"option_item"))) {
                    // The USB rows' options share one group. Only the first row's option starts
                    // selected.
                    o->setGroup(L"listex_install_show_usb_group");
                    if (index == 0) o->selected(true, false);
                }
                ++index;
            }
            list->selectItem(0, false);
            if (auto* filter = m.find<Option>(L"option_filter_usb")) filter->selected(true, false);
        } else if (auto* info = m.find<RichEdit>(L"wordedit_showInfo")) {
            // The timestamps are fixed, so screenshots match from run to run.
            info->appendText(L"10:42:07.118-->" + m.resources().getText(L"tip.startpairbluetooth") + L"\n");
            info->appendText(L"10:42:09.530-->" + m.resources().getText(L"tip.pairbluetoothsuccess") + L"\n");
            info->appendText(L"10:42:09.731-->" + m.resources().getText(L"tip.checkedbluetoothserialservice") + L"\n");
        }
    }

    void onClick(Notification& n) override {
        // A popup only closes; unlike the main window, it never ends the message loop.
        if (n.senderIs(L"closebtn")) close(0);
        WindowImplBase::onClick(n);
    }

private:
    std::wstring className_;
    std::wstring layout_;
    Sample sample_;
};

}  // namespace

std::unique_ptr<WindowImplBase> makeMainWindow(ResourceManager& resources, Platform& platform, const Sample& sample) {
    return std::make_unique<MainWindow>(resources, platform, sample);
}

// Each key picks a window class name and a layout. An unknown key returns null, which the
// gallery's entry treats as failure.
std::unique_ptr<WindowImplBase> makePopup(const std::wstring& name, ResourceManager& resources, const Sample& sample) {
    const std::pair<const wchar_t*, std::pair<const wchar_t*, const wchar_t*>> popups[] = {
        {L"msg", {L"MsgWnd", L"XML_MSG"}},
        {L"addnet", {L"PopAddNet", L"pop_add_netport.xml"}},
        {L"ble", {L"PopSearchBLE", L"pop_search_ble.xml"}},
        {L"info", {L"PopShowInfo", L"pop_show_info.xml"}},
        {L"usb", {L"PopShowUSB", L"pop_showusb.xml"}},
    };
    for (const auto& [key, what] : popups)
        if (name == key) return std::make_unique<PopupWindow>(resources, what.first, what.second, sample);
    return nullptr;
}

}  // namespace pos::gallery
