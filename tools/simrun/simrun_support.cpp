/*
 * Holds what every simrun command shares: a registry of commands, argv parsing into Args, loading
 * a scenario file into a SimMachine, the power-cut and save-machine options, the skin's language
 * file, and UTF-8 output. Commands add themselves to the registry from static objects, and main
 * picks one by name. MachineRunOptions keeps state over one run, so its calls must go in order:
 * read, then arm right before the run's first platform call, then finish after the run.
 */
#include "simrun_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/text.h"
#include "platform/sim/scenario_file.h"

namespace pos::simrun {

std::vector<Command>& commands() {
    // A function-local static is built on first use, so registrations from static objects in other
    // files can run before main, in any order, and still find the vector.
    static std::vector<Command> all;
    return all;
}

std::optional<std::string> Args::get(const std::string& name) const {
    const auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

bool parseArgs(int argc, char** argv, int first, const std::vector<std::string>& known, Args& out) {
    for (int i = first; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            out.help = true;
            continue;
        }
        if (a.rfind("--", 0) == 0) {
            const std::string name = a.substr(2);
            bool isKnown = false;
            for (const auto& k : known) isKnown = isKnown || k == name;
            if (!isKnown) {
                std::fprintf(stderr, "simrun: unknown option %s\n", a.c_str());
                return false;
            }
            if (i + 1 >= argc) {
                std::fprintf(stderr, "simrun: option %s needs a value\n", a.c_str());
                return false;
            }
            // The value is always the next argument, even one that starts with "--", and a
            // repeated option keeps its last value.
            out.options[name] = argv[++i];
            continue;
        }
        out.positional.push_back(a);
    }
    return true;
}

std::unique_ptr<sim::SimMachine> loadMachine(const Args& args) {
    const auto path = args.get("machine");
    if (!path) {
        std::fprintf(stderr, "simrun: --machine FILE is required\n");
        return nullptr;
    }
    auto machine = std::make_unique<sim::SimMachine>();
    std::wstring error;
    if (!sim::loadScenarioFile(*machine, *path, error)) {
        printError(L"simrun: " + utf8ToWide(*path) + L": " + error);
        return nullptr;
    }
    return machine;
}

bool MachineRunOptions::read(const Args& args) {
    saveTo_ = args.get("save-machine");
    if (saveTo_ && saveTo_->empty()) {
        std::fprintf(stderr, "simrun: --save-machine needs a file name\n");
        return false;
    }
    const auto cut = args.get("cut-at");
    if (!cut) return true;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(cut->c_str(), &end, 10);
    // Rejects an empty value, trailing characters ("3x" leaves end at 'x'), a leading '-' that
    // strtoull would otherwise accept and negate, and 0, since calls count from 1.
    if (cut->empty() || *end != '\0' || (*cut)[0] == '-' || n == 0) {
        std::fprintf(stderr, "simrun: --cut-at needs a call number from 1, not \"%s\"\n", cut->c_str());
        return false;
    }
    cutAt_ = static_cast<std::size_t>(n);
    return true;
}

void MachineRunOptions::arm(sim::SimMachine& machine) {
    // cutAt_ stays 0 unless read accepted a number, so without --cut-at no power cut is attached
    // and finish reports nothing about one.
    if (cutAt_ > 0) cut_ = std::make_unique<sim::SimPowerCut>(machine, cutAt_);
}

bool MachineRunOptions::finish(sim::SimMachine& machine) {
    if (cut_) {
        if (cut_->happened())
            printLine(L"cut at call " + decimal(static_cast<std::int64_t>(cutAt_)) + L": " + cut_->call());
        else
            printLine(L"not cut");
    }
    if (!saveTo_) return true;
    // cut_.get() is null when no cut was armed; a failed write or close shows in the stream state
    // checked after close().
    const std::string text = sim::savedMachine(machine, cut_.get());
    std::ofstream out(*saveTo_, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "simrun: cannot write the machine to %s\n", saveTo_->c_str());
        return false;
    }
    return true;
}

bool loadSkinLanguage(tk::ResourceManager& resources, unsigned langId) {
    // Id 2052 picks lan_cn.xml and every other id picks lan_en.xml, both under POS_SKIN_DIR.
    const std::string file = std::string(POS_SKIN_DIR) + (langId == 2052 ? "/lan_cn.xml" : "/lan_en.xml");
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    // The text table takes XML text directly when it begins with "<".
    const std::wstring xml = utf8ToWide(text.str());
    // Whatever precedes the first '<' is dropped before the text is handed over; a file with no
    // '<' at all fails.
    const auto start = xml.find(L'<');
    return start != std::wstring::npos && resources.loadLanguage(xml.substr(start));
}

void printLine(const std::wstring& text) {
    const std::string utf8 = wideToUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
}

void printError(const std::wstring& text) {
    const std::string utf8 = wideToUtf8(text);
    std::fprintf(stderr, "%s\n", utf8.c_str());
}

}  // namespace pos::simrun
