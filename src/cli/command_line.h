// The product's command line: split into arguments by the system's rules
// and parsed into one command with its options. Switches start with "/" or
// "-" and are matched ignoring case; a value is the next argument.
// Parsing checks the form only; whether the model, port and paths exist is
// checked before the command runs (command_run.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace pos::cli {

enum class Action { None, Usage, Install, Remove, ListPorts, ListModels, ListUsb, TestPrint, Report, ListNetwork };

struct CommandOptions {
    Action action = Action::None;
    std::optional<int> model;
    std::wstring port;
    std::wstring printerName;
    std::wstring logPath;
    std::wstring reportPath;  // /report FILE
    std::wstring address;
    std::optional<std::uint32_t> tcpPort;
    bool setDefault = false;
    bool removeOld = false;
    bool quiet = false;
    bool selfTest = false;
    bool generic = false;
    std::wstring subnet;                    // /list-network: "A.B.C.D/N", checked when it runs
    std::optional<std::uint32_t> timeoutMs; // /list-network: each connect's and answer's limit
};

// A parse: the options, or the reason (87, the text id and the argument it
// names).
using ParsedCommand = Result<CommandOptions>;

// CommandLineToArgvW's rules for the arguments after the program name:
// blanks and tabs outside quotes separate; double quotes group; 2n
// backslashes before a quote give n and a quote mark, 2n+1 give n and a
// literal quote; other backslashes stay as they are. In a run of quote marks
// every third one is a literal quote and ends the quoted part, so
// "a""b c" gives a"b and c (the C runtime since 2008 would give a"b c).
[[nodiscard]] std::vector<std::wstring> splitCommandLine(std::wstring_view commandLine);

[[nodiscard]] ParsedCommand parseCommandLine(const std::vector<std::wstring>& arguments);

}  // namespace pos::cli
