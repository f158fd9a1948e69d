// The only way the search tests search: every range must lie in
// 127.0.0.0/8 and there must be one; otherwise the test fails and nothing
// is searched.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "discovery/network_search.h"

namespace pos::test {

inline std::vector<discovery::FoundPrinter> searchLoopback(Sockets& sockets, discovery::SearchOptions options,
                                                           const std::atomic<bool>* stop = nullptr,
                                                           discovery::SearchSummary* summary = nullptr) {
    std::vector<discovery::FoundPrinter> found;
    if (options.ranges.empty()) {
        ADD_FAILURE() << "a test search needs an explicit loopback range";
        return found;
    }
    for (const auto& r : options.ranges)
        if ((r.first >> 24) != 127 || (r.last >> 24) != 127) {
            ADD_FAILURE() << "a test search may only ask 127.0.0.0/8";
            return found;
        }
    std::mutex m;
    const std::atomic<bool> never{false};
    const discovery::SearchSummary ran =
        discovery::SearchNetwork(sockets, options, stop ? *stop : never, [&](const discovery::FoundPrinter& p) {
            std::lock_guard lock(m);
            found.push_back(p);
        });
    if (summary) *summary = ran;
    return found;
}

}  // namespace pos::test
