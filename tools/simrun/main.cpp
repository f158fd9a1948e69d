// simrun COMMAND [options]: runs a piece of the installer on a simulated
// machine and prints what it did.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/text.h"
#include "base/trace.h"
#include "simrun_support.h"
#include "toolkit/headless/headless_backend.h"

namespace pos::simrun {
namespace {

// Lists commands in the order they were added to commands(), each name left-aligned in an
// 8-character column.
void printUsage() {
    std::printf("usage: simrun COMMAND [options]   (simrun COMMAND --help for one command)\n\ncommands:\n");
    for (const auto& c : commands()) std::printf("  %-8s %s\n", c.name, c.summary);
    std::printf(
        "\nA power cut, and the machine a run leaves (install and remove):\n"
        "  --cut-at N          the power goes at the run's N-th platform call (1 is the first): that call\n"
        "                      and every later one fail and change nothing, no clean-up reaches the\n"
        "                      machine; prints \"cut at call N: <the call>\", or \"not cut\" when the run\n"
        "                      ended first\n"
        "  --save-machine FILE saves the machine after the run, cut or not (as the cut left it), as a\n"
        "                      scenario file that --machine loads\n"
        "  simrun state --machine FILE prints a machine's state in one stable text: state, not history\n");
}

}  // namespace
}  // namespace pos::simrun

int main(int argc, char** argv) {
    using namespace pos::simrun;
    // Installed before any command is dispatched, so every command runs with the headless toolkit
    // backend already in place.
    pos::tk::installWindowBackend(pos::tk::headless::windowBackend());
    // The program's diagnostics go to standard error, apart from the output
    // that scripts and the expected-output files read.
    pos::setTraceSink([](std::wstring_view line) {
        std::fprintf(stderr, "trace: %s\n", pos::wideToUtf8(line).c_str());
    });
    // No command at all is a usage error (exit 2); an explicit --help or -h as the first argument
    // is a request and exits 0.
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        printUsage();
        return argc < 2 ? 2 : 0;
    }
    // argv[1] is matched by exact name, and options are parsed from argv[2] on against that
    // command's own option list.
    for (const auto& c : commands()) {
        if (std::strcmp(argv[1], c.name) != 0) continue;
        Args args;
        // parseArgs has already printed the reason; the command's usage line follows it.
        if (!parseArgs(argc, argv, 2, c.options, args)) {
            std::fprintf(stderr, "usage: %s\n", c.usage);
            return 2;
        }
        // Help is honoured only after parsing succeeds, so an unknown option or a missing value
        // still fails even alongside --help.
        if (args.help) {
            std::printf("usage: %s\n%s\n", c.usage, c.summary);
            return 0;
        }
        return c.run(args);
    }
    std::fprintf(stderr, "simrun: unknown command %s\n", argv[1]);
    printUsage();
    return 2;
}
