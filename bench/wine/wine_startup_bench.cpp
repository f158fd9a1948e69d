// The product's start under Wine, from the process start to its first
// painted window, against the bare Win32 window program (bench/win32) built
// by the same toolchain, timed in the same run: each iteration starts the
// baseline and then the product. Both end the process as soon as their
// first paint is done (the product because POS_EXIT_AFTER_FIRST_PAINT is
// set, see the Win32 toolkit's native window). The wineserver is kept running by the caller
// (scripts/bench-wine.sh) and each program is started once before timing.
//
//   pos_wine_bench PRODUCT.exe BARE.exe [benchmark flags]
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

std::string productExe, bareExe;

// Runs `wine exe` to its end; the wall time in seconds, or a negative value
// when it could not start, ended with a failure or still ran after a minute
// (it is then killed).
double runUnderWine(const std::string& exe) {
    const auto start = std::chrono::steady_clock::now();
    char* argv[] = {const_cast<char*>("wine"), const_cast<char*>(exe.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "wine", nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) break;
        if (ended < 0) return -1;
        if (std::chrono::steady_clock::now() - start > std::chrono::minutes(1)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            std::fprintf(stderr, "%s did not end within a minute\n", exe.c_str());
            return -1;
        }
        usleep(1000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ProductStartToFirstPaint(benchmark::State& state) {
    static const bool warm = runUnderWine(bareExe) >= 0 && runUnderWine(productExe) >= 0;
    if (!warm) {
        state.SkipWithError("a program did not run under Wine to its first paint");
        return;
    }
    double bareTotal = 0, productTotal = 0;
    for (auto _ : state) {
        const double bare = runUnderWine(bareExe);
        const double product = runUnderWine(productExe);
        if (bare < 0 || product < 0) {
            state.SkipWithError("a program did not run under Wine to its first paint");
            return;
        }
        state.SetIterationTime(product);
        bareTotal += bare;
        productTotal += product;
    }
    state.counters["bare_ms"] = benchmark::Counter(bareTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["product_ms"] = benchmark::Counter(productTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = productTotal / bareTotal;
}
BENCHMARK(BM_ProductStartToFirstPaint)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: pos_wine_bench PRODUCT.exe BARE.exe [benchmark flags]\n");
        return 2;
    }
    productExe = argv[1];
    bareExe = argv[2];
    setenv("POS_EXIT_AFTER_FIRST_PAINT", "1", 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
