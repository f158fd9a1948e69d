// /list-network: the printers a search of the network finds, one record a
// line as each is found: address, TCP port, state, name (empty when none).
// /subnet names the range (at most a /22); without it, the subnets of the
// machine's own Ethernet and Wi-Fi adapters. Each wait is /timeout ms, and
// the whole search keeps to the search's own limit.
#include "app/inventory_text.h"
#include "base/text.h"
#include "cli/command_run.h"
#include "cli/exit_codes.h"
#include "app/use_cases/network_search.h"

namespace pos::cli {
namespace {

constexpr std::uint32_t kDefaultLimitMs = 500;

std::wstring seconds(std::uint32_t ms) { return decimal(ms / 1000); }

std::wstring record(const discovery::FoundPrinter& p) {
    const std::string_view state = stateName(p.state);
    return discovery::dottedText(p.address) + L"\t" + decimal(p.tcpPort) + L"\t" +
           std::wstring(state.begin(), state.end()) + L"\t" + recordField(p.name) + L"\r\n";
}

// The system's words for a socket error, on one line.
std::wstring reason(AppContext& c, SocketError e) {
    std::wstring text = c.errorText(static_cast<Win32Error>(e));
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text.empty() ? decimal(e) : text;
}

}  // namespace

int runListNetwork(const CommandOptions& o, CommandOutput& out) {
    AppContext& c = out.context();
    const auto summary = searchNetwork(c, NetworkSearchRequest{o.subnet, o.timeoutMs.value_or(kDefaultLimitMs)},
                                       [&out](const discovery::FoundPrinter& p) {
                                           // One write a record: a script reading a pipe sees whole lines as they come.
                                           (void)out.write(record(p));
                                       });
    if (!summary.ok()) {
        if (summary.error == err::kInvalidParameter) {
            out.tell(c.text(summary.textId, summary.argument));
            return exitcode::kBadArguments;
        }
        out.tell(c.text(summary.textId, reason(c, summary.error)));
        return exitcode::kFailure;
    }
    // The search ran: what it found is printed, and the line says it may not be all.
    if (summary.value.timeUp) out.tell(c.text(L"cli.network.timeup", seconds(discovery::kLongestSearchMs)));
    return exitcode::kSuccess;
}

std::wstring listNetworkUsage(const AppContext& c) {
    return fillFormat(c.text(L"cli.usage.listnetwork"), {decimal(1), decimal(discovery::kLongestWaitMs),
                                                          decimal(kDefaultLimitMs), seconds(discovery::kLongestSearchMs)});
}

}  // namespace pos::cli
