// Inventory speed: listing printers and drivers on a simulated spooler of
// growing size. Time per record should stay flat from 50 to 500 records;
// the printers' INF lookup must not grow with printers x drivers.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "platform/sim/sim_machine.h"
#include "spooler/inventory.h"

namespace pos {
namespace {

// n printers over n * 2 / 5 drivers (500 printers, 200 drivers at the top).
void fill(sim::SimMachine& m, int printers) {
    const int drivers = std::max(1, printers * 2 / 5);
    for (int i = 0; i < drivers; ++i) {
        DriverInfo8 d;
        d.name = L"Vendor Driver Model " + std::to_wstring(i);
        d.environment = L"Windows x64";
        d.version = 3;
        d.infPath = L"C:\\Windows\\System32\\DriverStore\\FileRepository\\oem" + std::to_wstring(i) + L".inf";
        m.spooler.drivers.push_back(std::move(d));
    }
    for (int i = 0; i < printers; ++i) {
        PrinterInfo2 p;
        p.printerName = L"Queue " + std::to_wstring(i);
        p.driverName = L"Vendor Driver Model " + std::to_wstring((i * 7) % drivers);
        p.portName = L"USB" + std::to_wstring(i);
        p.printProcessor = L"WinPrint";
        m.spooler.printers.push_back(std::move(p));
    }
}

void BM_ListInstalledPrinters(benchmark::State& state) {
    sim::SimMachine m;
    fill(m, static_cast<int>(state.range(0)));
    std::vector<InventoryEntry> list;
    for (auto _ : state) {
        listInstalledPrinters(m.platform().spooler, m.platform().system, list);
        benchmark::DoNotOptimize(list.data());
    }
    // Seconds per printer record.
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListInstalledPrinters)->Arg(50)->Arg(500);

void BM_ListInstalledDrivers(benchmark::State& state) {
    sim::SimMachine m;
    fill(m, static_cast<int>(state.range(0)) * 5 / 2);  // range(0) drivers
    std::vector<InventoryEntry> list;
    for (auto _ : state) {
        listInstalledDrivers(m.platform().spooler, m.platform().system, list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListInstalledDrivers)->Arg(50)->Arg(500);

}  // namespace
}  // namespace pos
