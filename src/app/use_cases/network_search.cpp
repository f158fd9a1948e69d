#include "app/use_cases/network_search.h"

#include <atomic>

#include "app/app_context.h"
#include "base/text.h"

namespace pos {

Result<discovery::SearchSummary> searchNetwork(AppContext& app, const NetworkSearchRequest& request,
                                               const std::function<void(const discovery::FoundPrinter&)>& found) {
    using R = Result<discovery::SearchSummary>;
    Sockets& sockets = app.platform().sockets;
    if (request.waitMs < 1 || request.waitMs > discovery::kLongestWaitMs)
        return R::refusal(err::kInvalidParameter, L"cli.error.timeout", decimal(request.waitMs));
    discovery::SearchOptions search;
    if (!request.subnet.empty()) {
        const auto range = discovery::parseRange(request.subnet);
        if (!range) return R::refusal(err::kInvalidParameter, L"cli.error.subnet", request.subnet);
        search.ranges.push_back(*range);
    } else {
        std::vector<Ipv4Adapter> adapters;
        if (const SocketError e = sockets.listIpv4Adapters(adapters); e != 0)
            return R::refusal(e, L"cli.error.adapters");
        search.ranges = discovery::adapterRanges(adapters);
    }
    search.connectLimitMs = search.answerLimitMs = request.waitMs;
    const std::atomic<bool> never{false};
    discovery::SearchSummary summary = discovery::SearchNetwork(sockets, search, never, found);
    if (summary.error != 0) return R::refusal(summary.error, L"cli.error.search");
    return R::success(std::move(summary));
}

}  // namespace pos
