#include "base/trace.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace pos {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const TraceSink>& currentSink() {
    static std::shared_ptr<const TraceSink> sink;
    return sink;
}

struct Copies {
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::shared_ptr<const TraceSink>> sinks;
};

Copies& copies() {
    static Copies c;
    return c;
}

void hand(const std::shared_ptr<const TraceSink>& sink, std::wstring_view line) noexcept {
    if (!sink) return;
    try {
        (*sink)(line);
    } catch (...) {
        // A sink that fails loses the line, never the caller's work.
    }
}

}  // namespace

void setTraceSink(TraceSink sink) {
    auto next = sink ? std::make_shared<const TraceSink>(std::move(sink)) : nullptr;
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(next);
}

void trace(std::wstring_view line) noexcept {
    std::shared_ptr<const TraceSink> sink;
    std::vector<std::shared_ptr<const TraceSink>> more;
    try {
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
        for (const auto& [id, copy] : copies().sinks) more.push_back(copy);
    } catch (...) {
        // No room for the list: the copies miss this line.
    }
    hand(sink, line);
    for (const auto& copy : more) hand(copy, line);
}

TraceCopy::TraceCopy(TraceSink copy) {
    auto sink = copy ? std::make_shared<const TraceSink>(std::move(copy)) : nullptr;
    std::lock_guard lock(sinkMutex());
    id_ = copies().nextId++;
    if (sink) copies().sinks.emplace(id_, std::move(sink));
}

TraceCopy::~TraceCopy() {
    std::lock_guard lock(sinkMutex());
    copies().sinks.erase(id_);
}

}  // namespace pos
