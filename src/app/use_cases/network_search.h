// The command line's search of the network for printers, on the calling
// thread: the range asked for, or the subnets of the machine's own adapters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/result.h"
#include "discovery/network_search.h"

namespace pos {

class AppContext;

struct NetworkSearchRequest {
    std::wstring subnet;      // "192.168.1.0/24" (at most a /22); empty: the adapters' own subnets
    std::uint32_t waitMs = 500;  // each connect and each answer
};

// What the search came to, each printer told to `found` as it is found; or
// why it did not run: 87 with "cli.error.timeout" (a wait outside 1 ms to
// kLongestWaitMs) or "cli.error.subnet" (the range is no range), both
// naming what was given,
// the socket library's error with "cli.error.adapters" (the adapters could
// not be read) or "cli.error.search" (the search could not start).
[[nodiscard]] Result<discovery::SearchSummary> searchNetwork(
    AppContext& app, const NetworkSearchRequest& request,
    const std::function<void(const discovery::FoundPrinter&)>& found);

}  // namespace pos
