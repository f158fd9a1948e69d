// Failures a scenario asks for: an operation name (the Win32 call, such as
// "RegOpenKeyExW") fails with the given error code, on every call or on a set
// number of calls, optionally only when its subject (a key path, a printer
// name...) matches.
//
// A power cut ends the run at a given call: that call and every later one
// fail at once, before they touch the machine, as on a machine that is off.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

// One call that asked whether it fails, as the recorder saw it.
struct FaultPoint {
    std::wstring operation;
    std::wstring subject;
    Win32Error failedWith = 0;  // the error a rule made it fail with; 0 when it passed
};

class SimFaults {
public:
    void add(FaultRule rule);
    void clear();
    // The error the call must fail with, if any rule applies (and counts it).
    [[nodiscard]] std::optional<Win32Error> take(std::wstring_view operation, std::wstring_view subject = {});
    [[nodiscard]] std::vector<FaultRule> rules() const;

    // A test's hook, run at every take() (on the calling thread, after the
    // rules decided, outside this object's lock): something can happen on
    // the machine in the middle of a given call. Null removes it.
    using CallHook = std::function<void(std::wstring_view operation, std::wstring_view subject)>;
    void setCallHook(CallHook hook);

    // The power goes at the n-th call from now (1 for the next one): it and
    // every call after it fail with kMachineOff before they do anything.
    // onCut runs once, on the calling thread, at the cut, before that call
    // returns (the machine is still as the previous call left it); the
    // machine's lock may be held by the caller. A later cutAt replaces it.
    static constexpr Win32Error kMachineOff = 21;  // ERROR_NOT_READY
    using CutHook = std::function<void(const FaultPoint& call)>;
    void cutAt(std::size_t n, CutHook onCut = nullptr);
    // The call the power went at, once it did.
    [[nodiscard]] std::optional<FaultPoint> cutCall() const;

    // Recording: while on, every take() is noted with its operation and
    // subject, in call order, whether or not a rule applied.
    void startRecording();
    [[nodiscard]] std::vector<FaultPoint> stopRecording();

private:
    std::optional<Win32Error> decide(std::wstring_view operation, std::wstring_view subject);

    mutable std::mutex mutex_;
    std::vector<FaultRule> rules_;
    bool recording_ = false;
    std::shared_ptr<const CallHook> hook_;
    std::vector<FaultPoint> recorded_;
    std::size_t cutCountdown_ = 0;  // calls until the cut; 0: none armed
    std::optional<FaultPoint> cut_;
    std::shared_ptr<const CutHook> cutHook_;
};

}  // namespace pos::sim
