#include "output/host_address.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace pos {
namespace {

struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    SocketError error = wsa::kHostNotFound;
    std::uint32_t ipv4 = 0;
};

}  // namespace

HostAddress resolveHostAddress(Sockets& sockets, std::wstring_view host, std::uint32_t limitMs) noexcept {
    HostAddress out;
    if (const auto dotted = sockets.parseIpv4(host)) {
        out.ipv4 = dotted;
        return out;
    }
    // Digits and dots that inet_addr refused (255.255.255.255, 1.2.3.4.5)
    // are a bad address, not a name.
    if (host.find_first_not_of(L"0123456789.") == std::wstring_view::npos) return out;
    out.nameNotFound = true;
    // Nothing that can't be a host name goes to the resolver.
    if (host.size() > 253) return out;
    try {
        auto lookup = std::make_shared<Lookup>();
        // The thread holds the lookup and its result record, nothing of the
        // caller's: it may outlive the caller's wait.
        std::thread([lookup, resolve = sockets.ownedIpv4Lookup(), name = std::wstring(host)] {
            std::uint32_t ipv4 = 0;
            const SocketError e = resolve ? resolve(name, ipv4) : wsa::kHostNotFound;
            std::lock_guard lock(lookup->mutex);
            lookup->error = e;
            lookup->ipv4 = ipv4;
            lookup->finished = true;
            lookup->done.notify_all();
        }).detach();
        std::unique_lock lock(lookup->mutex);
        if (!lookup->done.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return lookup->finished; })) {
            // No answer is not "no such host": told as its own result.
            out.nameNotFound = false;
            out.timedOut = true;
            return out;
        }
        if (lookup->error == 0) {
            out.ipv4 = lookup->ipv4;
            out.nameNotFound = false;
        }
    } catch (...) {
    }
    return out;
}

}  // namespace pos
