#include "platform/sim/sim_power_cut.h"

#include <mutex>

#include "platform/sim/scenario_writer.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {

struct SimPowerCut::Saved {
    std::mutex mutex;
    std::string machine;
};

SimPowerCut::SimPowerCut(SimMachine& machine, std::size_t call)
    : machine_(machine), saved_(std::make_shared<Saved>()) {
    machine.faults.cutAt(call, [saved = saved_, &machine](const FaultPoint&) {
        // Written before the call that the cut stops returns: the machine
        // as the call before left it.
        std::string text = writeScenario(machine);
        std::lock_guard lock(saved->mutex);
        saved->machine = std::move(text);
    });
}

bool SimPowerCut::happened() const { return machine_.faults.cutCall().has_value(); }

std::wstring SimPowerCut::call() const {
    const auto point = machine_.faults.cutCall();
    if (!point) return {};
    return point->subject.empty() ? point->operation : point->operation + L" " + point->subject;
}

std::string SimPowerCut::machineAtCut() const {
    std::lock_guard lock(saved_->mutex);
    return saved_->machine;
}

std::string savedMachine(SimMachine& machine, const SimPowerCut* cut) {
    if (cut && cut->happened()) return cut->machineAtCut();
    return writeScenario(machine);
}

}  // namespace pos::sim
