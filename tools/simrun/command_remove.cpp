// simrun remove: selects the old printers and drivers of a model on the
// machine and removes them, printing every window message the removal sends
// ("msg app+<n> <wParam>": WM_APP + 0x400 + n) and every log line ("R " before red ones), then the
// machine's spooler and services after the run.
#include <cstdio>
#include <unistd.h>

#include "app/app_context.h"
#include "app/use_cases/removal.h"
#include "ui/window_messages.h"
#include "base/text.h"
#include "platform/sim/sim_service_control.h"
#include "platform/sim/sim_spooler.h"
#include "simrun_support.h"
#include "spooler/inventory.h"
#include "toolkit/headless/headless_window.h"

namespace pos::simrun {

namespace {

// The program's diagnostic lines go to standard output; while the removal
// runs they are sent to standard error, so the output holds only what the
// user would see.
class TracesToStandardError {
public:
    TracesToStandardError() {
        std::fflush(stdout);
        saved_ = ::dup(1);
        ::dup2(2, 1);
    }
    ~TracesToStandardError() {
        std::fflush(stdout);
        if (saved_ >= 0) {
            ::dup2(saved_, 1);
            ::close(saved_);
        }
    }
    TracesToStandardError(const TracesToStandardError&) = delete;
    TracesToStandardError& operator=(const TracesToStandardError&) = delete;

private:
    int saved_ = -1;
};

int runRemove(const Args& args) {
    const auto model = args.get("model");
    if (!model || (*model != "6" && *model != "7")) {
        std::fprintf(stderr, "simrun remove: --model must be 6 or 7\n");
        return 2;
    }
    MachineRunOptions runOptions;
    if (!runOptions.read(args)) return 2;
    auto machine = loadMachine(args);
    if (!machine) return 2;
    tk::ResourceManager resources;
    if (!loadSkinLanguage(resources, 1033)) {
        std::fprintf(stderr, "simrun remove: the language file could not be loaded; ids show bare\n");
    }
    AppContext context(AppServices{machine->platform(), resources, kWindowMessageView});
    context.languageId = kLangEnglish;

    // The runner is single-threaded: the removal runs on the window's own
    // thread, so each send is a direct call of this handler.
    std::vector<std::wstring> output;
    tk::HeadlessWindow window([&output](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
        if (message == msg::kInstallLog) {
            const auto* line = reinterpret_cast<const UiTextMessage*>(lParam);
            output.push_back((line->red ? L"R " : L"") + line->text);
        } else {
            output.push_back(L"msg app+" + decimal(static_cast<std::int64_t>(message) - msg::kAppBase) + L" " + decimal(static_cast<std::int64_t>(wParam)));
        }
        return std::intptr_t{0};
    });
    context.mainWindow = window.handle();
    {
        TracesToStandardError quiet;
        runOptions.arm(*machine);
        // As /remove does: the lists read on the job, the spooler started
        // once when it answers nothing.
        Result<InstallPlan> plan = prepareRemoval(context, RemovalRequest{std::stoi(*model)});
        if (plan.ok()) (void)runRemoval(context, plan.value, window.handle());
        else output.push_back(L"refused: " + context.text(plan.textId));
    }
    for (const auto& line : output) printLine(line);
    for (const auto& line : sim::describeSpooler(*machine)) printLine(line);
    for (const auto& line : sim::describeServices(*machine)) printLine(line);
    return runOptions.finish(*machine) ? 0 : 1;
}

const CommandRegistration kRemove{{"remove", "removes a model's old printers, drivers and packages",
                                   "simrun remove --machine FILE --model 6|7 [--cut-at N] [--save-machine FILE]\n"
                                   "  --cut-at N          the power goes at the run's N-th platform call (1 is the first): it and\n"
                                   "                      every later call fail and change nothing; prints \"cut at call N: <the\n"
                                   "                      call>\", or \"not cut\" when the run made fewer calls\n"
                                   "  --save-machine FILE saves the machine after the run (as the cut left it) as a scenario file",
                                   runRemove, {"machine", "model", "cut-at", "save-machine"}}};

}  // namespace
}  // namespace pos::simrun
