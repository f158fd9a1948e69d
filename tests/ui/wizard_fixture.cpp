#include "ui/wizard_fixture.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <filesystem>
#include <thread>

#include "../../tools/testpackage/test_package.h"
#include "base/text.h"
#include "catalog/model_catalog.h"
#include "platform/sim/scenario_file.h"
#include "support/skin_files.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/rich_edit.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/window/system_messages.h"
#include "ui/window_messages.h"

namespace pos::test {

int ScriptedDialogs::showMessage(std::wstring_view title, std::wstring_view text) {
    opened.push_back(L"message");
    messages.emplace_back(title, text);
    return messageAnswer;
}

int ScriptedDialogs::addNetworkPort(std::wstring& portName) {
    opened.push_back(L"network");
    return onAddNetworkPort ? onAddNetworkPort(portName) : 0;
}

int ScriptedDialogs::pairBluetoothPrinter(std::wstring& portName) {
    opened.push_back(L"bluetooth");
    return onPairBluetooth ? onPairBluetooth(portName) : 0;
}

int ScriptedDialogs::chooseUsbPrinter(UsbPrinterRecord& printer) {
    opened.push_back(L"usb");
    return onChooseUsb ? onChooseUsb(printer) : 0;
}

std::map<std::string, std::string> wizardArchiveFiles(bool withDriverPackage) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    if (withDriverPackage) files = testpackage::driverPackageFiles();
    const fs::path root(POS_SKIN_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        files[fs::relative(entry.path(), root).generic_string()] = readTextFile(entry.path().string());
    }
    return files;
}

namespace {

// Up to `most` microseconds, different on each thread and each run.
void randomPause(unsigned most) {
    thread_local std::minstd_rand random(static_cast<unsigned>(
        std::hash<std::thread::id>{}(std::this_thread::get_id()) ^
        static_cast<std::size_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (most + 1)));
}

unsigned environmentNumber(const char* name) {
    const char* text = std::getenv(name);
    const long n = text ? std::strtol(text, nullptr, 10) : 0;
    return n > 0 && n < 1000000 ? static_cast<unsigned>(n) : 0;
}

}  // namespace

void shakeInterleavings(JobRunner& jobs, sim::SimMachine& machine) {
    if (const unsigned ms = environmentNumber("POS_JOB_START_JITTER_MS"))
        jobs.setBeforeEachJob([ms] { randomPause(ms * 1000); });
    if (const unsigned us = environmentNumber("POS_CALL_JITTER_US"))
        machine.faults.setCallHook([us](std::wstring_view, std::wstring_view) { randomPause(us); });
}

WizardTest::WizardTest() : context(AppServices{machine.platform(), resources, view}) {
    static const auto full = std::make_shared<std::vector<std::uint8_t>>(testpackage::packZip(wizardArchiveFiles()));
    archive_ = full;
    EXPECT_TRUE(resources.setResourceZip(*archive_, archive_));
    resources.loadResourceMap(L"res.xml");
    context.languages.emplace(kLangChinese, LanguageEntry{kLangChinese, L"lan_cn.xml"});
    context.languages.emplace(kLangEnglish, LanguageEntry{kLangEnglish, L"lan_en.xml"});
    tk::headless::clearModalScripts();
    (void)tk::takeHeadlessQuitCode();
    shakeInterleavings(context.jobs, machine);
}

WizardTest::~WizardTest() {
    // A job still running sends to the window and reads the context.
    if (window && context.installJobRunning()) waitForInstall();
    window.reset();
    // What a job still uses (the boxes, the dialogs) goes after this.
    context.jobs.requestStopAll();
    context.jobs.joinAll();
    tk::CPaintManagerUI::resetSharedDefinitions();
}

void WizardTest::loadScenario(const std::string& name) {
    std::wstring error;
    ASSERT_TRUE(sim::loadScenarioFile(machine, std::string(POS_SKIN_DIR) + "/../scenarios/" + name, error))
        << wideToUtf8(error);
}

void WizardTest::useArchive(const std::map<std::string, std::string>& files) {
    archive_ = std::make_shared<std::vector<std::uint8_t>>(testpackage::packZip(files));
    ASSERT_TRUE(resources.setResourceZip(*archive_, archive_));
    resources.loadResourceMap(L"res.xml");
}

bool WizardTest::openWizard(bool waitForPorts) {
    window = std::make_unique<CMainWnd>(context, boxes);
    window->setDialogs(&dialogs);
    if (!window->create(tk::WindowHandle{}, L"printer driver", tk::wm::kWsOverlappedWindow | tk::wm::kWsVisible, 0, 0,
                        0, 560, 400))
        return false;
    // What the window posts itself at start (its watches) runs as the
    // message loop's first work.
    ui().pump();
    return !waitForPorts || waitForPortList();
}

bool WizardTest::waitForPortList() {
    if (!window || !window->isAlive()) return !context.usbPrintersBeingRead();
    return ui().pumpUntil([this] { return !context.usbPrintersBeingRead(); }, std::chrono::seconds(60));
}

bool WizardTest::waitForInstall() {
    const auto finished = [this] { return !context.installJobRunning(); };
    if (window && window->isAlive()) return ui().pumpUntil(finished, std::chrono::seconds(60));
    // No window to pump: the job's sends return at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!finished() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return finished();
}

std::vector<std::wstring> WizardTest::comboRows() {
    EXPECT_TRUE(waitForPortList());
    std::vector<std::wstring> rows;
    auto* combo = window ? window->paintManager().find<tk::Combo>(L"cbox_port_list") : nullptr;
    for (int i = 0; combo && i < combo->count(); ++i) rows.push_back(combo->itemAt(i)->text());
    return rows;
}

std::vector<std::wstring> WizardTest::boxTexts() const {
    std::vector<std::wstring> texts;
    for (const auto& b : boxes.shown()) texts.push_back(b.text);
    return texts;
}

std::wstring WizardTest::logText() const {
    std::wstring all;
    for (const auto& run : tk::UiDriver(*window).runs(L"wordedit_installInfo")) all += run.text;
    return all;
}

}  // namespace pos::test
