// The product's start under Wine against bare programs built by the same
// toolchain (bench/win32), timed in the same run; each iteration starts the
// baseline and then the product:
// - the wizard, from the process start to its first painted window, against
//   a bare Win32 window program; both end the process as soon as their
//   first paint is done (the product's timed copy, bench/win32, through the
//   toolkit's automation: the shipped program has no such switch);
// - the command line's /list-ports and /list-models, from start to exit,
//   against a bare console program that prints one line.
// The wineserver is kept running by the caller (scripts/bench-wine.sh) and
// each program is started once before timing.
//
//   pos_wine_bench PRODUCT.exe TIMED_PRODUCT.exe BARE_WINDOW.exe BARE_CONSOLE.exe [benchmark flags]
#include <benchmark/benchmark.h>

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

std::string productExe, timedProductExe, bareWindowExe, bareConsoleExe;

// Runs `wine exe` to its end; the wall time in seconds, or a negative value
// when it could not start, ended with a failure or still ran after a minute
// (it is then killed).
double runUnderWine(const std::string& exe, const char* argument = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    char* argv[] = {const_cast<char*>("wine"), const_cast<char*>(exe.c_str()), const_cast<char*>(argument), nullptr};
    pid_t pid = 0;
    // What the programs print (the command line's lists) is not the report's.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid, "wine", &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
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

// Times a program of the product (with `argument`, if any) against `bare`,
// alternately.
void productAgainst(benchmark::State& state, const std::string& product, const std::string& bare,
                    const char* argument) {
    const bool warm = runUnderWine(bare) >= 0 && runUnderWine(product, argument) >= 0;
    if (!warm) {
        state.SkipWithError("a program did not run under Wine to its end");
        return;
    }
    double bareTotal = 0, productTotal = 0;
    for (auto _ : state) {
        const double bareTime = runUnderWine(bare);
        const double productTime = runUnderWine(product, argument);
        if (bareTime < 0 || productTime < 0) {
            state.SkipWithError("a program did not run under Wine to its end");
            return;
        }
        state.SetIterationTime(productTime);
        bareTotal += bareTime;
        productTotal += productTime;
    }
    state.counters["bare_ms"] = benchmark::Counter(bareTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["product_ms"] = benchmark::Counter(productTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = productTotal / bareTotal;
}

void BM_ProductStartToFirstPaint(benchmark::State& state) {
    productAgainst(state, timedProductExe, bareWindowExe, nullptr);
}
void BM_CommandLineListPorts(benchmark::State& state) {
    productAgainst(state, productExe, bareConsoleExe, "/list-ports");
}
void BM_CommandLineListModels(benchmark::State& state) {
    productAgainst(state, productExe, bareConsoleExe, "/list-models");
}

#define POS_WINE_BENCHMARK(name)      \
    BENCHMARK(name)                   \
        ->UseManualTime()             \
        ->Iterations(1)               \
        ->Repetitions(5)              \
        ->ReportAggregatesOnly(true)  \
        ->Unit(benchmark::kMillisecond)
POS_WINE_BENCHMARK(BM_ProductStartToFirstPaint);
POS_WINE_BENCHMARK(BM_CommandLineListPorts);
POS_WINE_BENCHMARK(BM_CommandLineListModels);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: pos_wine_bench PRODUCT.exe TIMED_PRODUCT.exe BARE_WINDOW.exe BARE_CONSOLE.exe "
                     "[benchmark flags]\n");
        return 2;
    }
    productExe = argv[1];
    timedProductExe = argv[2];
    bareWindowExe = argv[3];
    bareConsoleExe = argv[4];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
