// What the runner's commands share: argument parsing, loading a machine,
// the text table from the skin folder, and printing wide text as UTF-8.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/sim_machine.h"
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
