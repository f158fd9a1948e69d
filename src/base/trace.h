// The program's one place for diagnostics that are not for the user: library
// code calls trace() instead of printing. The program decides where the lines
// go (the scenario runner and the demo show them, a run's log file takes a
// copy); with no sink set and no copy they go nowhere.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace pos {

using TraceSink = std::function<void(std::wstring_view line)>;

// Replaces the sink; an empty function drops the lines. Safe from any thread;
// a line being written meanwhile still goes to the old sink.
void setTraceSink(TraceSink sink);

// Hands one line (no line break needed) to the sink, and to every copy
// that lives. Never throws.
void trace(std::wstring_view line) noexcept;

// While it lives, every traced line goes to `copy` as well, whatever sink
// setTraceSink chose: a run's log file takes the diagnostics of its run.
class TraceCopy {
public:
    explicit TraceCopy(TraceSink copy);
    ~TraceCopy();
    TraceCopy(const TraceCopy&) = delete;
    TraceCopy& operator=(const TraceCopy&) = delete;

private:
    std::uint64_t id_;
};

}  // namespace pos
