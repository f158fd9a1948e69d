// The handles the simulated machine has handed out and not yet seen closed:
// every simulated handle object (registry key, printer, service, device
// information set, device file, search, socket...) carries a SimHandleCount
// for its lifetime, so a test can ask what a flow left open, and what opened it.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace pos::sim {

struct SimOpenHandle {
    std::uint64_t id = 0;  // in opening order
    std::wstring kind;    // "registry key", "printer", "service", "device information set"...
    std::wstring opener;  // the call and its subject, such as "OpenPrinterW RX-POS58"
};

class SimHandles {
public:
    std::uint64_t opened(std::wstring kind, std::wstring opener);
    void closed(std::uint64_t id);
    // What is open now, in the order it was opened.
    [[nodiscard]] std::vector<SimOpenHandle> stillOpen() const;

private:
    mutable std::mutex mutex_;
    std::uint64_t next_ = 1;
    std::map<std::uint64_t, SimOpenHandle> open_;
};

// Counts one handle from construction to destruction.
class SimHandleCount {
public:
    SimHandleCount(SimHandles& handles, std::wstring kind, std::wstring opener)
        : handles_(handles), id_(handles.opened(std::move(kind), std::move(opener))) {}
    ~SimHandleCount() { handles_.closed(id_); }
    SimHandleCount(const SimHandleCount&) = delete;
    SimHandleCount& operator=(const SimHandleCount&) = delete;

private:
    SimHandles& handles_;
    std::uint64_t id_;
};

}  // namespace pos::sim
