#include "platform/sim/sim_faults.h"

#include <utility>

#include "base/text.h"

namespace pos::sim {

void SimFaults::add(FaultRule rule) {
    std::lock_guard lock(mutex_);
    rules_.push_back(std::move(rule));
}

void SimFaults::clear() {
    std::lock_guard lock(mutex_);
    rules_.clear();
}

void SimFaults::setCallHook(CallHook hook) {
    auto next = hook ? std::make_shared<const CallHook>(std::move(hook)) : nullptr;
    std::lock_guard lock(mutex_);
    hook_ = std::move(next);
}

std::optional<Win32Error> SimFaults::take(std::wstring_view operation, std::wstring_view subject) {
    std::shared_ptr<const CutHook> cutHook;
    FaultPoint cutPoint;
    bool cutNow = false;
    {
        std::lock_guard lock(mutex_);
        if (cut_) {
            if (recording_) recorded_.push_back(FaultPoint{std::wstring(operation), std::wstring(subject), kMachineOff});
            return kMachineOff;
        }
        if (cutCountdown_ > 0 && --cutCountdown_ == 0) {
            cutPoint = FaultPoint{std::wstring(operation), std::wstring(subject), kMachineOff};
            cut_ = cutPoint;
            cutNow = true;
            cutHook = std::exchange(cutHook_, nullptr);
            if (recording_) recorded_.push_back(cutPoint);
        }
    }
    if (cutNow) {
        // The machine as the call before left it; nothing after this changes
        // what the cut left.
        if (cutHook) (*cutHook)(cutPoint);
        return kMachineOff;
    }
    const std::optional<Win32Error> result = decide(operation, subject);
    std::shared_ptr<const CallHook> hook;
    {
        std::lock_guard lock(mutex_);
        hook = hook_;
    }
    if (hook) (*hook)(operation, subject);
    return result;
}

void SimFaults::cutAt(std::size_t n, CutHook onCut) {
    auto hook = onCut ? std::make_shared<const CutHook>(std::move(onCut)) : nullptr;
    std::lock_guard lock(mutex_);
    cutCountdown_ = n;
    cut_.reset();
    cutHook_ = std::move(hook);
}

std::optional<FaultPoint> SimFaults::cutCall() const {
    std::lock_guard lock(mutex_);
    return cut_;
}

std::optional<Win32Error> SimFaults::decide(std::wstring_view operation, std::wstring_view subject) {
    std::lock_guard lock(mutex_);
    std::optional<Win32Error> result;
    for (auto& rule : rules_) {
        if (rule.remaining == 0 || !equalsNoCase(rule.operation, operation)) continue;
        if (!rule.subject.empty() && !equalsNoCase(rule.subject, subject)) continue;
        if (rule.skip > 0) { --rule.skip; continue; }
        if (rule.remaining > 0) --rule.remaining;
        result = rule.error;
        break;
    }
    if (recording_)
        recorded_.push_back(FaultPoint{std::wstring(operation), std::wstring(subject), result.value_or(0)});
    return result;
}

std::vector<FaultRule> SimFaults::rules() const {
    std::lock_guard lock(mutex_);
    return rules_;
}

void SimFaults::startRecording() {
    std::lock_guard lock(mutex_);
    recorded_.clear();
    recording_ = true;
}

std::vector<FaultPoint> SimFaults::stopRecording() {
    std::lock_guard lock(mutex_);
    recording_ = false;
    return std::exchange(recorded_, {});
}

}  // namespace pos::sim
