// The simulated Shell service: ShellExecuteExW starts the machine's
// simulated outside programs (the print UI entry points, certutil, the
// device console tool), which do what the scenario's <programs> section
// says and return its exit code. Every start is recorded.
#pragma once

#include <string>
#include <vector>

#include "platform/shell.h"
#include "platform/sim/sim_shell_state.h"

namespace pos::sim {

class SimMachine;

class SimShell final : public Shell {
public:
    explicit SimShell(SimMachine& m) : m_(m) {}
    Win32Error execute(const ShellExecuteRequest& request, std::unique_ptr<ShellProcess>& process) override;

private:
    SimMachine& m_;
};

// Runs one simulated program to its end: decides what it is from its file
// and parameters, does what the scenario lets it do, and fills the record.
// Fails with 2 when the program file is not on the machine.
[[nodiscard]] Win32Error runSimProgram(SimMachine& m, const ShellExecuteRequest& request, SimProgramRun& run);

// The program's arguments split as CommandLineToArgvW splits them.
[[nodiscard]] std::vector<std::wstring> splitCommandLine(std::wstring_view parameters);

// The name of a kind as scenarios spell it ("printui-install", ...).
[[nodiscard]] const wchar_t* programKindName(SimProgramKind kind);

}  // namespace pos::sim
