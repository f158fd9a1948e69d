// A power cut on the simulated machine: the run ends at a given platform
// call as a power cut ends it. That call and every later one fail at once
// (SimFaults::kMachineOff) without touching the machine, so the program
// runs on to its end as a dead process would not, but nothing it does
// after the cut reaches the machine; what the cut left is kept as a
// scenario file, taken at the cut (a later clean-up, a lock the program's
// end frees, a pending service that settles with the clock: none of them
// change it).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace pos::sim {

class SimMachine;

class SimPowerCut {
public:
    // The power goes at the n-th platform call from now (1: the next one).
    SimPowerCut(SimMachine& machine, std::size_t call);

    // Whether the power went; the call it went at, as "Operation subject".
    [[nodiscard]] bool happened() const;
    [[nodiscard]] std::wstring call() const;
    // The machine as the cut left it, written as a scenario file (empty
    // while the power is on).
    [[nodiscard]] std::string machineAtCut() const;

private:
    struct Saved;
    SimMachine& machine_;
    std::shared_ptr<Saved> saved_;
};

// The machine after a run, as a scenario file: as the cut left it when the
// power went, otherwise as it is now.
[[nodiscard]] std::string savedMachine(SimMachine& machine, const SimPowerCut* cut);

}  // namespace pos::sim
