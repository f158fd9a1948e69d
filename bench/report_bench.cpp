// The support report with a 1 MB install log on the simulated machine (the
// machine's lists gathered, the zip built and saved through its temporary
// file), against reading that log file alone, in the same run.
#include <benchmark/benchmark.h>

#include "app/app_context.h"
#include "app/support_report.h"
#include "engine/log_file.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_machine.h"
#include "formats/resources/resource_manager.h"
#include "ui/window_messages.h"

namespace {

using namespace pos;

constexpr wchar_t kLogPath[] = L"C:\\ProgramData\\Corvalen\\PosPrinterSetup\\install.log";

struct ReportMachine {
    sim::SimMachine machine;
    tk::ResourceManager resources;
    AppContext context{AppServices{machine.platform(), resources, kWindowMessageView}};

    ReportMachine() {
        FileSystem& files = machine.platform().fileSystem;
        std::string log;
        for (int i = 0; log.size() < 1024 * 1024; ++i)
            log += "2026-12-13 07:10:42.123 INFO  Copying driver file " + std::to_string(i) + " to the driver folder\r\n";
        sim::addSimFile(machine, kLogPath, std::vector<std::uint8_t>(log.begin(), log.end()));
        context.logFile = std::make_shared<LogFile>(files, machine.platform().clock, kLogPath);
        for (int i = 0; i < 50; ++i)
            machine.spoolerPorts.ports.push_back(PortInfo2{L"COM" + std::to_wstring(i + 1) + L":", L"Local Port", L"Local Port"});
    }
};

void BM_SupportReport1MBLog(benchmark::State& state) {
    ReportMachine m;
    for (auto _ : state)
        if (SaveSupportReport(m.context, L"C:\\Support\\report.zip") != 0) state.SkipWithError("not saved");
}
BENCHMARK(BM_SupportReport1MBLog)->Unit(benchmark::kMillisecond);

void BM_ReadLogFileOnly(benchmark::State& state) {
    ReportMachine m;
    for (auto _ : state) {
        auto bytes = m.context.logFile->readBack();
        benchmark::DoNotOptimize(bytes.value.data());
    }
}
BENCHMARK(BM_ReadLogFileOnly)->Unit(benchmark::kMillisecond);

}  // namespace
