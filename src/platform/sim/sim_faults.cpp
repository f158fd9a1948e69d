#include "platform/sim/sim_faults.h"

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

std::optional<Win32Error> SimFaults::take(std::wstring_view operation, std::wstring_view subject) {
    std::lock_guard lock(mutex_);
    for (auto& rule : rules_) {
        if (rule.remaining == 0 || !equalsNoCase(rule.operation, operation)) continue;
        if (!rule.subject.empty() && !equalsNoCase(rule.subject, subject)) continue;
        if (rule.skip > 0) { --rule.skip; continue; }
        if (rule.remaining > 0) --rule.remaining;
        return rule.error;
    }
    return std::nullopt;
}

std::vector<FaultRule> SimFaults::rules() const {
    std::lock_guard lock(mutex_);
    return rules_;
}

}  // namespace pos::sim
