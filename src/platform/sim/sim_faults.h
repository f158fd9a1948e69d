// Failures a scenario asks for: an operation name (the Win32 call, such as
// "RegOpenKeyExW") fails with the given error code, on every call or on a set
// number of calls, optionally only when its subject (a key path, a printer
// name...) matches.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_error.h"

namespace pos::sim {

struct FaultRule {
    std::wstring operation;
    std::wstring subject;        // empty: any subject; otherwise case-blind match
    Win32Error error = 0;
    int remaining = -1;          // -1: every call; otherwise this many calls
    int skip = 0;                // calls that pass before the first failure
};

class SimFaults {
public:
    void add(FaultRule rule);
    void clear();
    // The error the call must fail with, if any rule applies (and counts it).
    [[nodiscard]] std::optional<Win32Error> take(std::wstring_view operation, std::wstring_view subject = {});
    [[nodiscard]] std::vector<FaultRule> rules() const;

private:
    mutable std::mutex mutex_;
    std::vector<FaultRule> rules_;
};

}  // namespace pos::sim
