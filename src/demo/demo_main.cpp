// The demo's process entry: the installer's entry function, main window and
// popups with the Win32 toolkit, on a simulated PC (the built-in shop PC or
// a scenario file). F9 plugs a USB receipt printer in; --tour drives the
// windows through a technician's day and saves a picture of each step.
//   PosPrinterSetup-demo.exe [--machine FILE] [--lang LANGID] [--tour DIR]
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>

#include "app/app_context.h"
#include "app/entry.h"
#include "base/text.h"
#include "base/trace.h"
#include "demo/demo_machine.h"
#include "demo/demo_main_window.h"
#include "demo/demo_tour.h"
#include "demo/tour_steps.h"
#include "platform/win32/win32_basic_services.h"
#include "toolkit/win32/automation/win32_automation.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/win32_toolkit.h"
#include "toolkit/window/system_messages.h"
#include "ui/window_messages.h"

// The C runtime's copy of the command line (-municode fills the wide one).
extern "C" int __argc;
extern "C" wchar_t** __wargv;

namespace {

using namespace pos;

struct Options {
    std::string machine;     // scenario file; empty: the built-in shop PC
    std::uint16_t language = 0;  // the simulated user's UI language; 0: the scenario's
    std::wstring tourFolder;
};

constexpr char kUsage[] = "usage: PosPrinterSetup-demo.exe [--machine SCENARIO.xml] [--lang LANGID] [--tour DIR]\n";

std::optional<Options> parse(int argc, wchar_t** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::wstring value = argv[++i];
        if (a == L"--machine") {
            o.machine = wideToUtf8(value);
        } else if (a == L"--tour") {
            o.tourFolder = value;
        } else if (a == L"--lang") {
            wchar_t* end = nullptr;
            const long id = std::wcstol(value.c_str(), &end, 10);
            if (value.empty() || *end != L'\0' || id <= 0 || id > 0xFFFF) return std::nullopt;
            o.language = static_cast<std::uint16_t>(id);
        } else {
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace

extern "C" int __stdcall wWinMain(void* instance, void* /*previous*/, wchar_t* /*commandLine*/, int /*show*/) {
    const std::optional<Options> options = parse(__argc, __wargv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Like the product's, these live until the process ends: a worker still
    // running when the window closes goes on using them.
    auto& demo = *new demo::DemoMachine;
    std::wstring error;
    if (!demo.load(options->machine, error)) {
        std::fprintf(stderr, "PosPrinterSetup-demo: %s: %s\n",
                     options->machine.empty() ? "built-in shop PC" : options->machine.c_str(), wideToUtf8(error).c_str());
        return 2;
    }
    if (options->language) {
        std::lock_guard lock(demo.machine().mutex);
        demo.machine().os.uiLanguage = options->language;
    }
    win32::Win32ModuleResources ownModule;
    if (const auto archive = ownModule.load(kResourceArchiveId, kResourceArchiveType); archive.ok())
        demo.useArchive(archive.value);
    demo.startNetworkPrinters();
    std::fprintf(stderr, "PosPrinterSetup-demo: the machine is simulated (%s); F9 plugs in a USB receipt printer\n",
                 options->machine.empty() ? "built-in shop PC" : options->machine.c_str());

    // The simulated machine's USB arrivals reach the windows as the system's would.
    demo.machine().setUsbListener([](bool arrived, const std::wstring& path) {
        (void)tk::win32::deliverDeviceInterfaceChange(arrived ? tk::dbt::kDeviceArrival : tk::dbt::kDeviceRemoveComplete,
                                                      tk::kUsbDeviceInterface, path);
    });
    tk::win32::setApplicationKey(tk::wm::kKeyF9, [&demo] {
        std::fprintf(stderr, "PosPrinterSetup-demo: %s\n", wideToUtf8(demo.plugReceiptPrinter()).c_str());
    });

    // The program's diagnostics go where the demo's own notes go.
    setTraceSink([](std::wstring_view line) {
        std::fprintf(stderr, "PosPrinterSetup-demo: %s\n", wideToUtf8(line).c_str());
    });
    tk::installWindowBackend(tk::win32::windowBackend());
    auto& toolkit = *new tk::Win32Toolkit;
    auto& context = *new AppContext(AppServices{demo.machine().platform(), toolkit.resources(), kWindowMessageView});
    EntryServices services{demo.machine().platform(), toolkit, [&toolkit, &demo, &context] {
        return demo::makeDemoMainWindow(context, toolkit.messageBoxes(), demo.simulatedNotice(),
                                        demo.bluetoothPortLookup());
    }, context};
    demo::Tour* tour = options->tourFolder.empty()
                           ? nullptr
                           : new demo::Tour(options->tourFolder, demo::technicianDay(demo, context));
    int code = 0;
    do {
        if (tour) tour->beginRun();
        code = runInstaller(services, instance);
    } while (tour && tour->wantsAnotherRun());
    // runInstaller returns only after its jobs have ended.
    return code;
}
