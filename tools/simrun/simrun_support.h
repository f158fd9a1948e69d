// What the runner's commands share: argument parsing, loading a machine,
// the text table from the skin folder, and printing wide text as UTF-8.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_power_cut.h"
#include "formats/resources/resource_manager.h"

namespace pos::simrun {

// "--name value" pairs and bare flags; positional arguments in order.
struct Args {
    std::map<std::string, std::string> options;
    std::vector<std::string> positional;
    bool help = false;

    [[nodiscard]] std::optional<std::string> get(const std::string& name) const;
};

// Parses argv; false with a message on stderr for an option without a value
// or one not in `known`.
bool parseArgs(int argc, char** argv, int first, const std::vector<std::string>& known, Args& out);

// Loads --machine FILE into a new machine; prints why not and returns null.
std::unique_ptr<sim::SimMachine> loadMachine(const Args& args);

// --cut-at N and --save-machine FILE of the commands that change the
// machine, each on its own: the power goes at the run's N-th platform call
// (1 is the first), and the machine after the run (as the cut left it, when
// it cut) is saved as a scenario file that --machine loads.
class MachineRunOptions {
public:
    static constexpr const char* kUsage = "[--cut-at N] [--save-machine FILE]";
    // False, with a message, for a --cut-at that is not a number from 1.
    bool read(const Args& args);
    // Right before the run's first call.
    void arm(sim::SimMachine& machine);
    // After the run: "cut at call N: <the call>" or "not cut" when a cut
    // was asked for, then the machine saved; false, with a message, when
    // it could not be written.
    bool finish(sim::SimMachine& machine);

private:
    std::size_t cutAt_ = 0;
    std::optional<std::string> saveTo_;
    std::unique_ptr<sim::SimPowerCut> cut_;
};

// Loads a language file from the skin folder into the text table.
bool loadSkinLanguage(tk::ResourceManager& resources, unsigned langId);

void printLine(const std::wstring& text);
void printError(const std::wstring& text);

struct Command {
    const char* name;
    const char* summary;
    const char* usage;
    int (*run)(const Args& args);
    std::vector<std::string> options;
};

// Every command registers itself from its own file:
//   static const CommandRegistration reg{{"facts", "summary", "usage", runFacts, {"machine"}}};
std::vector<Command>& commands();
struct CommandRegistration {
    explicit CommandRegistration(Command c) { commands().push_back(std::move(c)); }
};

}  // namespace pos::simrun
