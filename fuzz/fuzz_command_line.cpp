// The product's command line, fed with arbitrary UTF-16 text: splitting and
// parsing never crash, a parse either succeeds or names a reason, and an
// accepted command has what its action needs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring line;
    for (std::size_t i = 0; i + 1 < size; i += 2) line += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    const auto arguments = pos::cli::splitCommandLine(line);
    for (const auto& argument : arguments)
        if (argument.size() > line.size()) std::abort();
    const auto parsed = pos::cli::parseCommandLine(arguments);
    if (parsed.ok()) {
        using pos::cli::Action;
        const auto& o = parsed.value;
        if (o.action == Action::None) std::abort();
        const bool needsModel = o.action == Action::Install || o.action == Action::Remove || o.action == Action::TestPrint;
        if (needsModel && !o.model) std::abort();
        if ((o.action == Action::Install || o.action == Action::TestPrint) && o.port.empty()) std::abort();
        if (o.tcpPort && (*o.tcpPort < 1 || *o.tcpPort > 65535)) std::abort();
    }
    return 0;
}
