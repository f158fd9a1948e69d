// simrun install: runs the whole install job on a simulated machine, as the
// install button does (removal unless --keep-old), and prints every window
// message ("msg app+<n> <wParam>": WM_APP + 0x400 + n) and log line ("R " before red ones), then
// the machine's state: the spooler, the driver files of each driver, what
// is left in the plug-and-play package folder, and the programs started.
//
// The driver package is the machine's resource 129 when the scenario gives
// one, otherwise the generated test package: "complete" (default) adds the
// INF and label files the plug-and-play path needs, "shipped" holds only
// the files the maker's package has.
#include <cstdio>
#include <unistd.h>

#include "../testpackage/test_package.h"
#include "app/app_context.h"
#include "app/use_cases/install.h"
#include "ui/window_messages.h"
#include "base/text.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_spooler.h"
#include "simrun_support.h"
#include "spooler/inventory.h"
#include "toolkit/headless/headless_window.h"

namespace pos::simrun {
namespace {

// Diagnostic lines of the program go to standard error while the job runs.
class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        saved_ = ::dup(1);
        ::dup2(2, 1);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        if (saved_ >= 0) {
            ::dup2(saved_, 1);
            ::close(saved_);
        }
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_ = -1;
};

bool flagSet(const Args& args, const char* name) {
    const auto v = args.get(name);
    return v && *v != "0" && *v != "no";
}

std::wstring baseName(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

std::vector<std::wstring> describeDriverFiles(sim::SimMachine& m) {
    std::lock_guard lock(m.mutex);
    std::vector<std::wstring> lines;
    for (const auto& d : m.spooler.drivers) {
        std::wstring line = L"driver files " + d.name + L" [" + d.environment + L"]:";
        for (const auto* f : {&d.driverPath, &d.dataFile, &d.configFile, &d.helpFile})
            if (!f->empty()) line += L" " + baseName(*f);
        if (!d.dependentFiles.empty()) {
            line += L" | dependent:";
            for (const auto& f : d.dependentFiles) line += L" " + baseName(f);
        }
        lines.push_back(line);
    }
    return lines;
}

int runInstall(const Args& args) {
    const auto model = args.get("model");
    const auto port = args.get("port");
    const std::string package = args.get("package").value_or("complete");
    if (!model || (*model != "6" && *model != "7") || !port || port->empty() ||
        (package != "complete" && package != "shipped")) {
        std::fprintf(stderr, "simrun install: needs --model 6|7 and --port NAME (--package complete|shipped)\n");
        return 2;
    }
    MachineRunOptions runOptions;
    if (!runOptions.read(args)) return 2;
    auto machine = loadMachine(args);
    if (!machine) return 2;
    tk::ResourceManager resources;
    if (!loadSkinLanguage(resources, 1033))
        std::fprintf(stderr, "simrun install: the language file could not be loaded; ids show bare\n");
    const auto resource = machine->platform().resources.load(129, L"ZIPRES");
    if (resource.ok() && !resource.value.empty()) {
        if (!resources.setResourceZip(resource.value)) {
            std::fprintf(stderr, "simrun install: the machine's resource 129 is not a zip archive\n");
            return 2;
        }
    } else {
        auto zip = std::make_shared<std::vector<std::uint8_t>>(
            testpackage::packZip(testpackage::driverPackageFiles({package == "complete"})));
        resources.setResourceZip(*zip, zip);
    }

    AppContext context(AppServices{machine->platform(), resources, kWindowMessageView});
    context.languageId = kLangEnglish;
    // The request the wizard's install button makes.
    InstallRequest request;
    request.modelId = std::stoi(*model);
    request.portName = utf8ToWide(*port);
    request.setDefault = flagSet(args, "default");
    request.removeOldDrivers = !flagSet(args, "keep-old");
    request.openProperties = true;

    std::vector<std::wstring> output;
    tk::HeadlessWindow window([&output](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
        if (message == msg::kInstallLog) {
            const auto* line = reinterpret_cast<const UiTextMessage*>(lParam);
            output.push_back(line->clear ? L"(log cleared)" : (line->red ? L"R " : L"") + line->text);
        } else if (message == msg::kInstallEnded) {
            // The job's result record for the wizard's context; the lines
            // below show the machine itself.
        } else {
            output.push_back(L"msg app+" + decimal(static_cast<std::int64_t>(message) - msg::kAppBase) + L" " + decimal(static_cast<std::int64_t>(wParam)));
        }
        return std::intptr_t{0};
    });
    context.mainWindow = window.handle();
    {
        QuietStdout quiet;
        runOptions.arm(*machine);
        Result<InstallPlan> plan = prepareInstall(context, request);
        if (!plan.ok()) {
            output.push_back(L"refused: " + context.text(plan.textId));
        } else if (!context.startInstallJob(std::move(plan.value)) ||
            !window.pumpUntil([&] { return !context.installJobRunning(); }, std::chrono::minutes(1))) {
            std::fprintf(stderr, "simrun install: the job did not finish\n");
            return 1;
        }
    }
    for (const auto& line : output) printLine(line);
    for (const auto& line : sim::describeSpooler(*machine)) printLine(line);
    for (const auto& line : describeDriverFiles(*machine)) printLine(line);
    const std::wstring folder = sim::simProgramFilesFolder(*machine) + L"\\Corvalen\\TSPLDriver";
    if (!sim::simFolderExists(*machine, folder)) {
        printLine(L"package folder " + folder + L": absent");
    } else {
        printLine(L"package folder " + folder + L":");
        for (const auto& f : sim::simTreeBelow(*machine, folder)) printLine(L"  " + f);
    }
    for (const auto& run : machine->shell.runs)
        printLine(L"program \"" + run.file + L"\" \"" + run.parameters + L"\" show " + decimal(run.show) +
                  (run.waited ? L" waited" : L"") + L" exit " + decimal(run.exitCode) + L": " + run.outcome);
    for (const auto& call : machine->pnp.updates)
        printLine(L"UpdateDriverForPlugAndPlayDevicesW \"" + call.hardwareId + L"\" \"" + call.infPath + L"\" flags " +
                  decimal(call.flags) + L" -> " + decimal(call.error));
    return runOptions.finish(*machine) ? 0 : 1;
}

const CommandRegistration kInstall{
    {"install", "runs the install job for a model and port",
     "simrun install --machine FILE --model 6|7 --port NAME [--default 1] [--keep-old 1] [--package complete|shipped]\n"
     "               [--cut-at N] [--save-machine FILE]\n"
     "  --cut-at N          the power goes at the run's N-th platform call (1 is the first): it and every\n"
     "                      later call fail and change nothing; prints \"cut at call N: <the call>\", or\n"
     "                      \"not cut\" when the run made fewer calls\n"
     "  --save-machine FILE saves the machine after the run (as the cut left it) as a scenario file",
     runInstall,
     {"machine", "model", "port", "default", "keep-old", "package", "cut-at", "save-machine"}}};

}  // namespace
}  // namespace pos::simrun
