// The product's command line from process start to exit under Wine:
// /list-ports and /list-models against a bare console program built by the
// same toolchain, each run five times on a warm Wine server in the same
// benchmark, compared by their medians (counter "ratio"; the aim is at most
// 1.3). Needs the Windows build (POS_WINDOWS_BUILD, default build/windows),
// Wine and a display (Wine's desktop process stays up between runs only
// with one):
//   xvfb-run -a build/host/bench/pos_bench --benchmark_filter=WineStart
// Without them the benchmark reports an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;

std::string windowsBuild() {
    const char* given = std::getenv("POS_WINDOWS_BUILD");
    return given ? given : POS_WINDOWS_BUILD_DIR;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Milliseconds from start to exit of one run; negative when it failed.
double runMs(const std::string& exe, const std::string& arguments) {
    const std::string command = quoted(std::string(POS_SOURCE_DIR) + "/cmake/wine-run.sh") + " " + quoted(exe) + " " +
                                arguments + " >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const auto end = std::chrono::steady_clock::now();
    if (status != 0) return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void startTimeAgainstBareConsole(benchmark::State& state, const char* arguments) {
    const std::string build = windowsBuild();
    const std::string product = build + "/src/product/PosPrinterSetup.exe";
    const std::string bare = build + "/tests/win32/bare_console.exe";
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run it under xvfb-run");
        return;
    }
    if (!std::filesystem::exists(product) || !std::filesystem::exists(bare)) {
        state.SkipWithError(("no Windows build with the product and the baseline in " + build).c_str());
        return;
    }
    // A warm server: the first runs start it and are not counted.
    if (runMs(bare, "") < 0 || runMs(product, arguments) < 0) {
        state.SkipWithError("Wine did not run the programs");
        return;
    }
    for (auto _ : state) {
        std::vector<double> bareMs, commandMs;
        for (int i = 0; i < kRuns; ++i) {
            bareMs.push_back(runMs(bare, ""));
            commandMs.push_back(runMs(product, arguments));
        }
        if (*std::min_element(bareMs.begin(), bareMs.end()) < 0 ||
            *std::min_element(commandMs.begin(), commandMs.end()) < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        state.counters["bare_ms"] = median(bareMs);
        state.counters["command_ms"] = median(commandMs);
        state.counters["ratio"] = median(commandMs) / median(bareMs);
    }
}

void BM_WineStartListPorts(benchmark::State& state) { startTimeAgainstBareConsole(state, "/list-ports"); }
void BM_WineStartListModels(benchmark::State& state) { startTimeAgainstBareConsole(state, "/list-models"); }
BENCHMARK(BM_WineStartListPorts)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WineStartListModels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
