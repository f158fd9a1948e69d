// Google Benchmark's main, with the headless toolkit installed first: the
// wizard and layout benchmarks make windows.
#include <benchmark/benchmark.h>

#include "toolkit/headless/headless_backend.h"

int main(int argc, char** argv) {
    pos::tk::installWindowBackend(pos::tk::headless::windowBackend());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
