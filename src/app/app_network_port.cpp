// What the network port popup asks of the system: the search of the
// machine's own networks for printers, the connection test of an address,
// and the Standard TCP/IP port it creates.
#include "app/app_context.h"
#include "app/use_cases/ports.h"
#include "discovery/ipv4_range.h"
#include "discovery/search_job.h"
#include "output/connection_test.h"
#include "output/status_readback.h"

namespace pos {
namespace {

constexpr Win32Error kNoNetwork = 1222;  // ERROR_NO_NETWORK: no Ethernet or Wi-Fi adapter with an address

}  // namespace

Outcome AppContext::startNetworkSearch(discovery::NetworkSearchJob& search, NetworkPrinterFound found,
                                       NetworkSearchDone done) {
    Sockets& sockets = platform().sockets;
    std::vector<Ipv4Adapter> adapters;
    if (const SocketError e = sockets.listIpv4Adapters(adapters); e != 0)
        return Outcome::refusal(static_cast<Win32Error>(e), L"addnet.search.failed");
    discovery::SearchOptions options;
    options.ranges = discovery::adapterRanges(adapters);
    if (options.ranges.empty()) return Outcome::refusal(kNoNetwork, L"addnet.search.nonetwork");
    // The chosen model's status request; one without asks as receipt printers do.
    options.query = statusQueryOfModel(settings.listModelId);
    if (options.query == StatusQuery::None) options.query = StatusQuery::EscPos;
    // A search that cannot start has no thread (or one runs already).
    if (!search.start(jobs, sockets, std::move(options), std::move(found), std::move(done)))
        return Outcome::refusal(err::kNotEnoughMemory, L"addnet.search.failed");
    return Outcome::success(Done{});
}

JobRunner::JobId AppContext::startConnectionTest(std::wstring address, std::wstring portText,
                                                ConnectionTestAnswered answered) {
    return StartConnectionTest(jobs, std::move(address), std::move(portText), platform().sockets, std::move(answered));
}

Outcome AppContext::addNetworkPort(std::wstring_view name, std::wstring_view address, std::uint16_t tcpPort) {
    if (portExists(*this, name)) return Outcome::refusal(err::kAlreadyExists, L"tip.addlanportfail2");
    // The port code keeps no reason for a refused port: the general failure.
    if (!createNetworkPort(*this, name, address, tcpPort)) return Outcome::refusal(err::kGenFailure, L"tip.addlanportfail");
    return Outcome::success(Done{});
}

}  // namespace pos
