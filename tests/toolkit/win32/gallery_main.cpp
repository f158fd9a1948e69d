// The toolkit gallery: the sample layout with every control, filled with
// sample data, in a real window. scripts/toolkit-gallery.sh runs it under
// Wine and takes screenshots.
//   toolkit_gallery.exe [--page 0|1] [--lang en|cn] [--popup] [--quit-after MS]
#include <chrono>
#include <string>
#include <thread>

#include "app/activity_log.h"
#include "app/entry.h"
#include "platform/win32/win32_platform.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/container.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/rich_edit.h"
#include "toolkit/layout/dialog_builder.h"
#include "toolkit/win32/win32_toolkit.h"
#include "toolkit/window/system_messages.h"
#include "toolkit/window/window_impl_base.h"

namespace {

using namespace pos;
using namespace pos::tk;

struct Options {
    int page = 0;
    bool popup = false;
    int quitAfterMs = 0;
    std::wstring language = L"lan_en.xml";
};

class GalleryWindow : public WindowImplBase {
public:
    GalleryWindow(ResourceManager& resources, Platform& platform, int page)
        : WindowImplBase(resources), platform_(platform), page_(page) {}
    std::wstring getWindowClassName() const override { return L"GalleryWnd"; }
    std::wstring getSkinFile() override { return L"XML_MAIN"; }

    void initWindow() override {
        CPaintManagerUI& m = paintManager();
        const wchar_t* facts[][2] = {{L"lab_cpuname", L"Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz"},
                                     {L"lab_architecture", L"x64"},
                                     {L"lab_sysversion", L"Windows 10 Pro(10.0)"},
                                     {L"lab_sysbuild", L"19045"}};
        for (auto& [name, text] : facts)
            if (Control* c = m.findControl(name)) {
                c->setText(text);
                c->setToolTip(text);
            }
        if (Control* title = m.findControl(L"title_lb"))
            title->setText(m.resources().getText(L"mainTitle") + L"  V2.1.1");
        if (auto* list = m.find<ListEx>(L"listex_install_modelchild")) {
            list->setHeaderVisible(false);
            for (const wchar_t* id : {L"model.printer.pos.58", L"model.printer.pos.80", L"model.printer.label"}) {
                Control* row = list->add(DialogBuilder::create(L"listitemex_model.xml", m));
                if (!row) continue;
                row->setResourceText(true);
                Control* label = m.findSubControlByName(row, L"label1");
                label->setResourceText(true);
                label->setText(id);
                label->setVisible(true);
                row->setMinHeight(45);
            }
            list->selectItem(0, false);
        }
        if (auto* combo = m.find<Combo>(L"cbox_port_list")) {
            for (const wchar_t* port : {L"USB001 - POS58 Printer", L"COM3:", L"IP_192.168.1.87", L"LPT1:"}) {
                auto row = std::make_unique<ListLabelElement>();
                row->setText(port);
                row->setFixedHeight(30);
                combo->add(std::move(row));
            }
            combo->selectItem(0, false);
        }
        if (auto* log = m.find<RichEdit>(L"wordedit_installInfo")) {
            const std::pair<const wchar_t*, bool> lines[] = {
                {L"Installing driver POS58 Printer on USB001", false},
                {L"Copying driver files to the spooler's driver directory", false},
                {L"Adding the printer driver failed: Access is denied.\r\n(5)", true},
                {L"Printer 打印机 POS58 installed", false}};
            for (const auto& [text, red] : lines) appendLogLine(log, UiTextMessage{text, red ? std::uint8_t{1} : std::uint8_t{0}, 0, 1}, platform_.clock);
        }
        if (auto* tab = m.find<TabLayout>(L"tab_switch")) tab->selectItem(page_);
        if (page_ == 1) {
            // The finished state: the printer buttons row instead of Cancel.
            if (Control* row = m.findControl(L"hor_btn_h1")) row->setVisible(true);
            if (Control* row = m.findControl(L"hor_btn_h2")) row->setVisible(false);
        }
    }

    void onClick(Notification& n) override {
        if (n.senderIs(L"btn_setup_cancel")) close(0);
        WindowImplBase::onClick(n);
    }

    std::intptr_t handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                      bool& handled) override {
        if (message == wm::kDestroy) postQuitMessage(0);
        return WindowImplBase::handleCustomMessage(message, wParam, lParam, handled);
    }

private:
    Platform& platform_;
    int page_;
};

class MessageWindow : public WindowImplBase {
public:
    using WindowImplBase::WindowImplBase;
    std::wstring getWindowClassName() const override { return L"MsgWnd"; }
    std::wstring getSkinFile() override { return L"XML_MSG"; }
    void initWindow() override {
        if (Control* t = paintManager().findControl(L"MessageText"))
            t->setText(L"A POS58 printer was connected. Refresh the port list?");
    }
};

Options parse(int argc, wchar_t** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == L"--page" && hasValue) o.page = std::stoi(argv[++i]);
        else if (a == L"--lang" && hasValue) o.language = std::wstring(L"lan_") + argv[++i] + L".xml";
        else if (a == L"--popup") o.popup = true;
        else if (a == L"--quit-after" && hasValue) o.quitAfterMs = std::stoi(argv[++i]);
    }
    return o;
}

}  // namespace


int wmain(int argc, wchar_t** argv) {
    static pos::win32::Win32Platform platform;
    static pos::tk::Win32Toolkit toolkit;
    const Options options = parse(argc, argv);
    toolkit.setInstance(nullptr);
    pos::openResourceArchive(platform.platform(), toolkit);
    toolkit.resources().loadLanguage(options.language);

    GalleryWindow main(toolkit.resources(), platform.platform(), options.page);
    if (!main.create({}, L"Toolkit gallery", wm::kWsPopup | wm::kWsVisible | wm::kWsClipChildren, 0, 0, 0, 0, 0)) return 1;
    main.centerWindow();
    MessageWindow popup(toolkit.resources());
    if (options.popup && popup.create(main.handle(), L"Message", wm::kWsPopup | wm::kWsClipChildren, wm::kWsExToolWindow)) {
        popup.centerWindow();
        popup.showWindow(true);
    }
    std::thread timer;
    if (options.quitAfterMs > 0) {
        const WindowHandle target = main.handle();
        timer = std::thread([target, ms = options.quitAfterMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            postMessage(target, wm::kClose, 0, 0);
        });
    }
    toolkit.runMessageLoop();
    if (timer.joinable()) timer.join();
    return 0;
}
