// The main window's initialisation, notification dispatch and closing.
#include "ui/main_window/main_window.h"

#include "app/driver_package.h"
#include "app/product_version.h"
#include "ui/window_messages.h"
#include "base/text.h"
#include "toolkit/core/attribute_values.h"
#include "i18n/language_loader.h"
#include "toolkit/window/system_messages.h"
#include "ui/main_window/main_window_controls.h"

namespace pos {
namespace {

// The model group fillModelList shows when the window starts.
constexpr int kStartGroup = 2;

// Stands in for the popups until the window is given its own: nothing opens.
class NoDialogs final : public WizardDialogs {
public:
    // Every popup reports 0, so callers that act on a result of 1 do nothing.
    int showMessage(std::wstring_view, std::wstring_view) override { return 0; }
    int addNetworkPort(std::wstring&) override { return 0; }
    int pairBluetoothPrinter(std::wstring&) override { return 0; }
    int chooseUsbPrinter(UsbPrinterRecord&) override { return 0; }
};

}  // namespace

CMainWnd::CMainWnd(AppContext& context, tk::MessageBoxes& boxes)
    : WindowImplBase(context.resources()), context_(context), boxes_(boxes), c_(std::make_unique<Controls>()) {}

// Removes the registration initWindow made, before the base's destructor tears the tree down.
CMainWnd::~CMainWnd() { paintManager().removeVirtualWindow(L"mainpage"); }

// One static fallback serves every window until setDialogs gives it its own.
WizardDialogs& CMainWnd::dialogs() {
    static NoDialogs none;
    return dialogs_ ? *dialogs_ : none;
}

void CMainWnd::findControls() {
    auto& m = paintManager();
    c_->title = m.findControl(L"title_lb");
    c_->tabSwitch = m.find<tk::TabLayout>(L"tab_switch");
    c_->closeButton = m.findControl(L"closebtn");
    c_->minButton = m.findControl(L"minbtn");
    c_->installLog = m.find<tk::RichEdit>(L"wordedit_installInfo");
    c_->installAnimation = m.find<tk::GifAnim>(L"ani_gif_install");
    c_->removalAnimation = m.find<tk::GifAnim>(L"ani_gif_delete");
    c_->finishedRow = m.findControl(L"hor_btn_h1");
    c_->runningRow = m.findControl(L"hor_btn_h2");
    c_->preferences = m.findControl(L"btn_setup_preferences");
    c_->properties = m.findControl(L"btn_setup_properties");
    c_->testPage = m.findControl(L"btn_setup_testpage");
    c_->another = m.findControl(L"btn_setup_another");
    c_->previous = m.findControl(L"btn_setup_previous");
    c_->next = m.findControl(L"btn_setup_next");
}

void CMainWnd::fillSystemInfo() {
    const AppContext::SystemLabels facts = context_.systemLabels();
    // Each pair names a layout label and its text; a label missing from the layout is skipped.
    const std::pair<const wchar_t*, std::wstring> labels[] = {
        {L"lab_cpuname", facts.processor},
        {L"lab_architecture", facts.architecture},
        {L"lab_sysversion", facts.version},
        {L"lab_sysbuild", facts.build},
    };
    for (const auto& [name, value] : labels) {
        if (tk::Control* label = paintManager().findControl(name)) {
            label->setText(value);
            label->setToolTip(value);
        }
    }
}

void CMainWnd::setTitle() {
    // A simulated machine's suffix wins over the missing-driver-files suffix; only one is added.
    std::wstring title = context_.text(L"mainTitle") + L"  " + kProductVersion;
    if (context_.simulatedMachine)
        title += L"  " + context_.text(L"about.simulated");
    else if (driverPackageContent(context_.resources()) != DriverPackageContent::MakerFiles)
        title += L"  " + context_.text(L"about.nodriverfiles");
    // The native caption and the skinned title label each get the title, each only if present.
    if (native()) native()->setTitle(title);
    if (c_->title) c_->title->setText(title);
}

void CMainWnd::initWindow() {
    // Every manager's DPI is set before the language load and layout lookups below.
    if (native()) tk::CPaintManagerUI::setAllDpi(native()->systemDpi());
    loadStartLanguage(context_.resources(), context_.defaultLanguage());
    paintManager().addVirtualWindow(L"mainpage", &page_);
    findControls();
    // Without the tab switch, nothing further is set up, so context_ never records this window's
    // handle or page switch.
    if (!c_->tabSwitch) {
        showLayoutDamaged();
        return;
    }
    fillSystemInfo();
    // The context keeps the handle, so the engine's workers can send to this window.
    context_.mainWindow = handle();
    setTitle();
    context_.pageSwitch = PageSwitch{handle()};
    // Sent, not posted, so handleCustomMessage has set both rows before resetWizard runs.
    sendMessage(msg::kFinishedRow, 0);
    sendMessage(msg::kRunningRow, 1);
    resetWizard();
    buildModelGroupBar();
    fillModelList(kStartGroup);
    // The spooler watch and the USB registration change nothing on the page:
    // they start once the page is on screen, so the window appears sooner.
    postMessage(msg::kStartWatches);
    // The text table may have changed since the layout was built.
    if (paintManager().root()) paintManager().root()->needUpdate();
}

void CMainWnd::showLayoutDamaged() {
    // Without its pages the window can do nothing: say why and close.
    const wchar_t* id = L"tip.layoutdamaged";
    // Fallback wording is used when the text table lacks the entries, since a damaged layout may
    // come with missing texts.
    const std::wstring text = context_.resources().hasText(id)
                                  ? context_.text(id)
                                  : L"The installer's window layout could not be loaded. The program file may be "
                                    L"damaged; please download it again.";
    std::wstring caption = context_.resources().hasText(L"tip.dlgtitle") ? context_.text(L"tip.dlgtitle") : L"Pellory";
    boxes_.show(handle(), text, caption, tk::mb::kIconInformation);
    // Posted, so initWindow and onCreate finish before the kClose reaches handleMessage.
    close(0);
}

void CMainWnd::startWatches() {
    // Paints before starting the watches, so the page is on screen first.
    if (native()) native()->paintNow();
    // The watch only keeps the spooler's status notifications flowing; a
    // spooler that can't be watched changes nothing on the pages.
    spoolerWatch_ = context_.watchSpooler();
    usbNotifications_ = tk::registerDeviceInterfaceNotifications(handle(), tk::kUsbDeviceInterface);
}

void CMainWnd::notify(tk::Notification& n) {
    // closebtn and minbtn are handled here, so the base's onClick never sees them.
    if (n.is(tk::notify::kClick) && n.sender) {
        if (n.senderIs(L"closebtn")) {
            close(0);
            return;
        }
        if (n.senderIs(L"minbtn")) {
            // Sent as a minimise system command, so it passes through messageHandler like a
            // system-menu choice.
            sendMessage(tk::wm::kSysCommand, tk::wm::kScMinimize);
            return;
        }
        // A handler below may rebuild the tree the sender lives in.
        const auto alive = n.sender->lifeToken();
        // Copied before the handler, because the sender may be destroyed by it.
        const std::wstring userData = n.sender->userData();
        onControlClick(*n.sender);
        // A destroyed sender ends the dispatch: no name checks, no onControlNotify and no routing
        // to the virtual window.
        if (alive.expired()) return;
        if (n.senderIs(L"btn_setup_cancel")) {
            close(0);
        } else if (n.senderIs(L"btn_setup_another")) {
            returnToSettings();
        } else if (n.senderIs(L"ModelParent")) {
            // A userData that doesn't parse as a number leaves the model list unchanged.
            if (const auto group = tk::parseInt(userData)) fillModelList(*group);
        }
    }
    // Every notification with a live sender, clicks included, also reaches onControlNotify.
    if (n.sender && !n.sender->lifeToken().expired()) onControlNotify(n);
    paintManager().routeToVirtualWindow(n);
}

}  // namespace pos
