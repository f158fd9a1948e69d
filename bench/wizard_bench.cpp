// The wizard's window with the real skin: from opening the resource archive
// to a laid-out settings page with the model list and 50 ports, against
// building and laying out the same main layout alone (the toolkit's share)
// in the same run; going back to the settings page for another printer;
// and rebuilding the port combo with 500 ports, against listing those ports
// alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../tools/testpackage/test_package.h"
#include "app/app_context.h"
#include "ui/window_messages.h"
#include "catalog/model_catalog.h"
#include "platform/sim/sim_machine.h"
#include "ports/port_inventory.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/headless/recording_message_boxes.h"
#include "toolkit/layout/dialog_builder.h"
#include "toolkit/window/system_messages.h"
#include "ui/main_window/main_window.h"

namespace {

using namespace pos;

const std::vector<std::uint8_t>& skinArchive() {
    static const std::vector<std::uint8_t> bytes = [] {
        namespace fs = std::filesystem;
        std::map<std::string, std::string> files;
        const fs::path root(POS_SKIN_DIR);
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            files[fs::relative(entry.path(), root).generic_string()] = content.str();
        }
        return testpackage::packZip(files);
    }();
    return bytes;
}

// Serial, parallel and Standard TCP/IP ports, in turn.
void addPorts(sim::SimMachine& machine, int count) {
    for (int i = 0; i < count; ++i) {
        const std::wstring n = std::to_wstring(i + 1);
        switch (i % 3) {
            case 0: machine.spoolerPorts.ports.push_back(PortInfo2{L"COM" + n + L":", L"Local Port", L"Local Port"}); break;
            case 1: machine.spoolerPorts.ports.push_back(PortInfo2{L"LPT" + n + L":", L"Local Port", L"Local Port"}); break;
            default:
                machine.spoolerPorts.ports.push_back(
                    PortInfo2{L"IP_10.0.0." + n, L"Standard TCP/IP Port", L"Standard TCP/IP Port"});
        }
    }
}

// The port list's rows wait for the attached USB printers, read on a job
// whose result comes back in a message: part of what a refresh costs.
bool portsRead(const AppContext& context) {
    return tk::headless::pumpThreadUntil([&] { return !context.usbPrintersBeingRead(); }, std::chrono::seconds(10));
}

void openArchive(tk::ResourceManager& resources) {
    const auto& bytes = skinArchive();
    resources.setResourceZip(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    resources.loadResourceMap(L"res.xml");
}

void BM_WizardWindowInit(benchmark::State& state) {
    sim::SimMachine machine;
    addPorts(machine, 50);
    tk::RecordingMessageBoxes boxes;
    for (auto _ : state) {
        tk::ResourceManager resources;
        openArchive(resources);
        AppContext context(AppServices{machine.platform(), resources, kWindowMessageView});
        context.languages.emplace(kLangEnglish, LanguageEntry{kLangEnglish, L"lan_en.xml"});
        CMainWnd window(context, boxes);
        if (!window.create(tk::WindowHandle{}, L"printer driver", tk::wm::kWsOverlappedWindow, 0, 0, 560, 400))
            state.SkipWithError("no window");
        window.paintManager().layoutIfNeeded();
        if (!portsRead(context) || context.ports.size() != 50) state.SkipWithError("ports missing");
        benchmark::DoNotOptimize(window.paintManager().root());
        tk::CPaintManagerUI::resetSharedDefinitions();
    }
}
BENCHMARK(BM_WizardWindowInit)->Unit(benchmark::kMillisecond);

// The baseline: the same archive opened and the main layout built and laid
// out by the toolkit, with no wizard work.
class LayoutOnlyWindow final : public tk::WindowImplBase {
public:
    using WindowImplBase::WindowImplBase;
    std::wstring getWindowClassName() const override { return L"LayoutOnly"; }
    std::wstring getSkinFile() override { return L"XML_MAIN"; }
};

void BM_MainLayoutOnly(benchmark::State& state) {
    for (auto _ : state) {
        tk::ResourceManager resources;
        openArchive(resources);
        resources.loadLanguage(L"lan_en.xml");
        LayoutOnlyWindow window(resources);
        (void)window.create(tk::WindowHandle{}, L"layout", tk::wm::kWsOverlappedWindow, 0, 0, 560, 400);
        window.paintManager().layoutIfNeeded();
        benchmark::DoNotOptimize(window.paintManager().root());
        tk::CPaintManagerUI::resetSharedDefinitions();
    }
}
BENCHMARK(BM_MainLayoutOnly)->Unit(benchmark::kMillisecond);

struct OpenWizard {
    sim::SimMachine machine;
    tk::ResourceManager resources;
    tk::RecordingMessageBoxes boxes;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<CMainWnd> window;

    explicit OpenWizard(int ports) {
        addPorts(machine, ports);
        openArchive(resources);
        context = std::make_unique<AppContext>(AppServices{machine.platform(), resources, kWindowMessageView});
        context->languages.emplace(kLangEnglish, LanguageEntry{kLangEnglish, L"lan_en.xml"});
        window = std::make_unique<CMainWnd>(*context, boxes);
        (void)window->create(tk::WindowHandle{}, L"printer driver", tk::wm::kWsOverlappedWindow, 0, 0, 560, 400);
    }
    ~OpenWizard() {
        window.reset();
        tk::CPaintManagerUI::resetSharedDefinitions();
    }
};

void BM_PortComboRefill500(benchmark::State& state) {
    OpenWizard wizard(500);
    for (auto _ : state) {
        wizard.window->fillPortCombo(PortPreference::UsbReceiptPrinter, L"");
        if (!portsRead(*wizard.context) || wizard.context->ports.size() != 500) state.SkipWithError("ports missing");
        wizard.window->paintManager().layoutIfNeeded();
    }
}
BENCHMARK(BM_PortComboRefill500)->Unit(benchmark::kMillisecond);

// Back to the settings page for another printer with 50 ports (the log
// cleared, the inventories, port combo, model bar and list rebuilt), to set
// against BM_WizardWindowInit, the start's own initialisation.
void BM_ReturnToSettings50(benchmark::State& state) {
    OpenWizard wizard(50);
    for (auto _ : state) {
        // The finished page after a successful install.
        tk::sendMessage(wizard.window->handle(), msg::kPrinterButtons, 1, 0);
        wizard.window->returnToSettings();
        if (!portsRead(*wizard.context) || wizard.context->ports.size() != 50) state.SkipWithError("ports missing");
        wizard.window->paintManager().layoutIfNeeded();
    }
}
BENCHMARK(BM_ReturnToSettings50)->Unit(benchmark::kMillisecond);

// The baseline: the spooler's 500 ports listed and classified, no combo.
void BM_ListPorts500(benchmark::State& state) {
    sim::SimMachine machine;
    addPorts(machine, 500);
    std::vector<PortEntry> ports;
    Platform& p = machine.platform();
    for (auto _ : state) {
        ListPorts(p.spoolerPorts, {p.deviceSetup, p.registry}, ports);
        benchmark::DoNotOptimize(ports.data());
    }
}
BENCHMARK(BM_ListPorts500)->Unit(benchmark::kMillisecond);

}  // namespace
