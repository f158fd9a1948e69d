#include "cli/command_line.h"

#include <algorithm>

#include "base/text.h"
#include "cli/exit_codes.h"

namespace pos::cli {
namespace {

// What a switch is: the command it starts, or an option with or without a
// value, and the commands an option goes with.
enum Takes : std::uint8_t { kInstall = 1, kRemove = 2, kTestPrint = 4, kLists = 8, kReport = 16, kNetwork = 32 };

struct Switch {
    std::wstring_view name;
    Action action;      // Action::None for an option
    bool value;         // takes the next argument (an option's value, /report's file)
    std::uint8_t with;  // the commands an option goes with
};

constexpr Switch kSwitches[] = {
    {L"?", Action::Usage, false, 0},
    {L"help", Action::Usage, false, 0},
    {L"install", Action::Install, false, 0},
    {L"remove", Action::Remove, false, 0},
    {L"list-ports", Action::ListPorts, false, 0},
    {L"list-models", Action::ListModels, false, 0},
    {L"list-usb", Action::ListUsb, false, 0},
    {L"testprint", Action::TestPrint, false, 0},
    {L"report", Action::Report, true, 0},
    {L"list-network", Action::ListNetwork, false, 0},
    {L"subnet", Action::None, true, kNetwork},
    {L"timeout", Action::None, true, kNetwork},
    {L"model", Action::None, true, kInstall | kRemove | kTestPrint},
    {L"port", Action::None, true, kInstall | kTestPrint},
    {L"name", Action::None, true, kInstall},
    {L"default", Action::None, false, kInstall},
    {L"removeold", Action::None, false, kInstall},
    {L"generic", Action::None, false, kInstall},
    {L"address", Action::None, true, kInstall | kTestPrint},
    {L"tcpport", Action::None, true, kInstall | kTestPrint},
    {L"log", Action::None, true, kInstall | kRemove | kLists},
    {L"quiet", Action::None, false, kInstall | kRemove | kTestPrint | kLists | kReport | kNetwork},
    {L"self", Action::None, false, kTestPrint},
};

std::uint8_t commandBit(Action a) {
    switch (a) {
        case Action::Install: return kInstall;
        case Action::Remove: return kRemove;
        case Action::TestPrint: return kTestPrint;
        case Action::ListPorts:
        case Action::ListModels:
        case Action::ListUsb: return kLists;
        case Action::Report: return kReport;
        case Action::ListNetwork: return kNetwork;
        default: return 0;
    }
}

const Switch* findSwitch(std::wstring_view argument) {
    if (argument.size() < 2 || (argument[0] != L'/' && argument[0] != L'-')) return nullptr;
    const std::wstring_view name = argument.substr(1);
    for (const auto& s : kSwitches)
        if (equalsNoCase(s.name, name)) return &s;
    return nullptr;
}

// A whole decimal number from min to max, nothing else.
std::optional<std::uint32_t> number(std::wstring_view text, std::uint32_t min, std::uint32_t max) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::uint32_t value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - L'0');
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

// The switch ids are literals, as a result's text id must be.
ParsedCommand failure(std::wstring_view id, std::wstring_view argument) {
    return ParsedCommand::refusal(exitcode::kBadArguments, id, std::wstring(argument));
}

}  // namespace

std::vector<std::wstring> splitCommandLine(std::wstring_view line) {
    std::vector<std::wstring> out;
    std::size_t i = 0;
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (true) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i >= line.size()) break;
        std::wstring argument;
        int quotes = 0;  // 1 inside quotes; 2 or 3 while a run of quotes is read
        while (i < line.size() && (quotes != 0 || !blank(line[i]))) {
            std::size_t slashes = 0;
            while (i < line.size() && line[i] == L'\\') {
                ++slashes;
                ++i;
            }
            if (i >= line.size() || line[i] != L'"') {
                argument.append(slashes, L'\\');
                if (i < line.size() && (quotes != 0 || !blank(line[i]))) argument += line[i++];
                continue;
            }
            argument.append(slashes / 2, L'\\');
            if (slashes % 2 == 1) argument += L'"';
            else ++quotes;
            // A run of quotes: every third one is a literal quote and leaves
            // the quoted part; a run that opens and closes leaves it too.
            for (++i; i < line.size() && line[i] == L'"'; ++i) {
                if (++quotes == 3) {
                    argument += L'"';
                    quotes = 0;
                }
            }
            if (quotes == 2) quotes = 0;
        }
        out.push_back(std::move(argument));
    }
    return out;
}

ParsedCommand parseCommandLine(const std::vector<std::wstring>& arguments) {
    CommandOptions o;
    std::vector<const Switch*> given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        const Switch* s = findSwitch(argument);
        if (!s) return failure(L"cli.error.unknown", argument);
        if (std::find(given.begin(), given.end(), s) != given.end()) return failure(L"cli.error.twice", argument);
        if (s->action != Action::None) {
            if (o.action != Action::None) return failure(L"cli.error.action", argument);
            o.action = s->action;
            given.push_back(s);
            if (s->value) {
                if (i + 1 >= arguments.size() || findSwitch(arguments[i + 1]) || arguments[i + 1].empty())
                    return failure(L"cli.error.value", argument);
                o.reportPath = arguments[++i];
            }
            continue;
        }
        given.push_back(s);
        std::wstring value;
        if (s->value) {
            // A value never starts a switch: "/model /port" lacks the model.
            if (i + 1 >= arguments.size() || findSwitch(arguments[i + 1]) || arguments[i + 1].empty())
                return failure(L"cli.error.value", argument);
            value = arguments[++i];
        }
        const std::wstring_view name = s->name;
        if (name == L"model") {
            const auto n = number(value, 0, 999999);
            if (!n) return failure(L"cli.error.number", value);
            o.model = static_cast<int>(*n);
        } else if (name == L"tcpport") {
            const auto n = number(value, 1, 65535);
            if (!n) return failure(L"cli.error.address", value);
            o.tcpPort = *n;
        } else if (name == L"timeout") {
            // Its upper limit is the search's own, checked when it runs.
            const auto n = number(value, 1, 999999);
            if (!n) return failure(L"cli.error.timeout", value);
            o.timeoutMs = *n;
        } else if (name == L"subnet") {
            o.subnet = value;
        } else if (name == L"port") {
            o.port = value;
        } else if (name == L"name") {
            o.printerName = value;
        } else if (name == L"log") {
            o.logPath = value;
        } else if (name == L"address") {
            o.address = value;
        } else if (name == L"default") {
            o.setDefault = true;
        } else if (name == L"removeold") {
            o.removeOld = true;
        } else if (name == L"generic") {
            o.generic = true;
        } else if (name == L"quiet") {
            o.quiet = true;
        } else if (name == L"self") {
            o.selfTest = true;
        }
    }
    if (o.action == Action::None) return failure(L"cli.error.action", L"");
    if (o.action == Action::Usage) {
        if (given.size() > 1) return failure(L"cli.error.notfor", L"/?");
        return ParsedCommand::success(std::move(o));
    }
    const std::uint8_t bit = commandBit(o.action);
    for (const Switch* s : given)
        if (s->action == Action::None && !(s->with & bit)) return failure(L"cli.error.notfor", L"/" + std::wstring(s->name));
    const bool needsModel = bit & (kInstall | kRemove | kTestPrint);
    const bool needsPort = bit & (kInstall | kTestPrint);
    if (needsModel && !o.model) return failure(L"cli.error.required", L"/model");
    if (needsPort && o.port.empty()) return failure(L"cli.error.required", L"/port");
    if (o.address.empty() != !o.tcpPort) return failure(L"cli.error.address", o.port);
    return ParsedCommand::success(std::move(o));
}

}  // namespace pos::cli
