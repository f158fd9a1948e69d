// State of the simulated machine's Shell service, filled by the scenario's
// <programs> section: what each outside program does when started, and the
// record of what was started.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pos::sim {

// Kinds of outside program the machine knows.
enum class SimProgramKind {
    Other,
    PrintUiInstall,      // rundll32 printui.dll, PrintUIEntry /ia
    PrintUiProperties,   // ... /p
    PrintUiPreferences,  // ... /e
    PrintUiTestPage,     // ... /k
    CertUtilAddStore,    // certutil -addstore
    DevconInstall,       // devcon install INF HWID
    DevconRemove,        // devcon /r remove HWID
};

// What a scenario says a program does: its exit code, and whether it has
// its effect (an install that registers, a certificate that lands in the
// store) when its inputs are there.
struct SimProgramRule {
    SimProgramKind kind = SimProgramKind::Other;
    std::uint32_t exitCode = 0;
    bool effect = true;
};

struct SimProgramRun {
    std::wstring verb;
    std::wstring file;  // as given: a bare name or a full path
    std::wstring parameters;
    std::wstring directory;  // the working folder; empty: none given
    int show = 1;
    std::uint32_t mask = 0;  // SHELLEXECUTEINFOW fMask as given
    void* ownerWindow = nullptr;
    SimProgramKind kind = SimProgramKind::Other;
    std::uint32_t exitCode = 0;
    std::wstring outcome;  // what the program did, for the runner's dump
    bool waited = false;
};

struct SimShellState {
    std::vector<SimProgramRule> rules;
    std::vector<SimProgramRun> runs;
    // Certificates added to a store: "TrustedPublisher: C:\...\corvalen.cer".
    std::vector<std::wstring> certificates;
    // Printers whose print UI test page was printed.
    std::vector<std::wstring> testPages;
};

}  // namespace pos::sim
