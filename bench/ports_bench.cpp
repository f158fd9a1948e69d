// The port list on a busy machine: four host controllers, external hubs
// three levels deep, USB devices of which 15% are printers, and 1.5 spooler
// ports per device (USB, serial, parallel and Standard TCP/IP ports). The
// time per device at 20, 200 and 2,000 devices shows whether the work grows
// linearly with the machine. A second benchmark counts the platform calls one
// printer costs.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_machine.h"
#include "ports/port_inventory.h"

namespace {

constexpr int kControllers = 4;
constexpr int kDevicesPerLeafHub = 16;

std::string hex4(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFF);
    return buf;
}

// A machine with `devices` USB devices (every 7th a printer) spread over
// hub chains root -> L1 -> L2 -> L3 whose last hub has a port per device
// (at most 16), and `ports` spooler ports.
std::string scenario(int devices, int ports) {
    std::string xml = "<machine><devices>";
    int made = 0, printers = 0;
    for (int c = 0; c < kControllers; ++c) {
        const int here = devices / kControllers + (c < devices % kControllers ? 1 : 0);
        const int chains = (here + kDevicesPerLeafHub - 1) / kDevicesPerLeafHub;
        xml += "<controller name=\"hc" + std::to_string(c) + "\" ports=\"" + std::to_string(chains > 0 ? chains : 1) + "\">";
        int left = here;
        for (int chain = 0; chain < chains; ++chain) {
            const int onLeaf = left < kDevicesPerLeafHub ? left : kDevicesPerLeafHub;
            xml += "<hub port=\"" + std::to_string(chain + 1) + "\" ports=\"2\"><hub port=\"1\" ports=\"2\">"
                   "<hub port=\"2\" ports=\"" + std::to_string(onLeaf) + "\">";
            for (int port = 1; port <= kDevicesPerLeafHub && left > 0; ++port, --left) {
                const int n = made++;
                if (n % 7 == 3) {
                    ++printers;
                    xml += "<printer port=\"" + std::to_string(port) + "\" vid=\"0485\" pid=\"" + hex4(n) +
                           "\" manufacturer=\"POS\" product=\"Printer " + std::to_string(n) + "\" serial=\"S" +
                           std::to_string(n) + "\" child=\"USB" + (printers < 10 ? "00" : printers < 100 ? "0" : "") +
                           std::to_string(printers) + "\"/>";
                } else {
                    xml += "<device port=\"" + std::to_string(port) + "\" vid=\"046D\" pid=\"" + hex4(n) +
                           "\" interfaces=\"3\" product=\"Device " + std::to_string(n) + "\"/>";
                }
            }
            xml += "</hub></hub></hub>";
        }
        xml += "</controller>";
    }
    xml += "</devices><spoolerports>";
    for (int i = 0; i < ports; ++i) {
        const int kind = i % 4;
        const std::string n = std::to_string(i + 1);
        if (kind == 0) xml += "<port name=\"USB" + std::string(i + 1 < 10 ? "00" : i + 1 < 100 ? "0" : "") + n + "\"/>";
        else if (kind == 1) xml += "<port name=\"COM" + n + ":\"/>";
        else if (kind == 2) xml += "<port name=\"LPT" + n + ":\"/>";
        else xml += "<port name=\"IP_10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250) +
                    "\" address=\"10.0.0.1\"/>";
    }
    xml += "</spoolerports></machine>";
    return xml;
}

std::unique_ptr<pos::sim::SimMachine> machine(int devices, int ports) {
    auto m = std::make_unique<pos::sim::SimMachine>();
    std::wstring error;
    if (!pos::sim::loadScenario(*m, scenario(devices, ports), ".", error)) return nullptr;
    return m;
}

void BM_ListPorts(benchmark::State& state) {
    const int devices = static_cast<int>(state.range(0));
    auto m = machine(devices, devices * 3 / 2);
    if (!m) {
        state.SkipWithError("scenario did not load");
        return;
    }
    std::vector<pos::PortEntry> list;
    for (auto _ : state) {
        pos::ListPorts(m->platform().spoolerPorts, {m->platform().deviceSetup, m->platform().registry}, list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["entries"] = static_cast<double>(list.size());
    // Seconds per device and iteration: flat from 20 to 2,000 when the work is linear.
    state.counters["per_device"] =
        benchmark::Counter(static_cast<double>(devices), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListPorts)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Platform calls of one ListPorts: a printer compared with an empty hub port,
// first printer (which also reads the device sets) and each further one.
std::uint64_t callsOf(const std::string& body) {
    pos::sim::SimMachine m;
    std::wstring error;
    if (!pos::sim::loadScenario(m, "<machine>" + body + "<spoolerports><port name=\"USB001\"/></spoolerports></machine>", ".",
                                error))
        return 0;
    std::vector<pos::PortEntry> list;
    pos::ListPorts(m.platform().spoolerPorts, {m.platform().deviceSetup, m.platform().registry}, list);
    return m.devices.calls + m.spoolerPorts.calls;
}

void BM_PlatformCallsPerPrinter(benchmark::State& state) {
    const std::string printer = "<printer port=\"%\" vid=\"0485\" pid=\"0055\" manufacturer=\"POS\" product=\"P\" serial=\"S%\" child=\"USB001\"/>";
    auto at = [&](int port) {
        std::string p = printer;
        for (auto pos = p.find('%'); pos != std::string::npos; pos = p.find('%')) p.replace(pos, 1, std::to_string(port));
        return p;
    };
    std::uint64_t none = 0, one = 0, two = 0;
    for (auto _ : state) {
        none = callsOf("<devices><controller/></devices>");
        one = callsOf("<devices><controller>" + at(1) + "</controller></devices>");
        two = callsOf("<devices><controller>" + at(1) + at(2) + "</controller></devices>");
    }
    state.counters["calls_first_printer"] = static_cast<double>(one - none);
    state.counters["calls_each_further_printer"] = static_cast<double>(two - one);
}
BENCHMARK(BM_PlatformCallsPerPrinter)->Iterations(1);

}  // namespace
