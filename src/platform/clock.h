// Time as the program sees it: the tick count, sleeping and the local time.
// On the simulated machine all three run in virtual time, so waits of
// seconds take no time in tests.
#pragma once

#include <cstdint>

namespace pos {

struct LocalTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // GetTickCount: milliseconds since start; wraps after 49.7 days, so
    // elapsed times are unsigned differences.
    virtual std::uint32_t tickCount() noexcept = 0;
    virtual void sleep(std::uint32_t milliseconds) noexcept = 0;
    // GetLocalTime.
    virtual LocalTime localTime() noexcept = 0;
};

}  // namespace pos
