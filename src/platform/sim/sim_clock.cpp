/*
 * Virtual clock of the simulated machine. Every reading and every sleep takes the machine's mutex
 * and works on one shared tick counter, so time moves only when code sleeps or a simulated wait
 * runs out. Local time is the scenario's start time plus the ticks elapsed since the start tick.
 */
#include <chrono>

#include "platform/sim/sim_basic_services.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {

std::uint32_t SimClock::tickCount() noexcept {
    std::lock_guard lock(m_.mutex);
    return m_.clock.tick;
}

void SimClock::sleep(std::uint32_t milliseconds) noexcept {
    // Virtual time: sleeping only moves the clock.
    std::lock_guard lock(m_.mutex);
    m_.clock.tick += milliseconds;
    m_.clock.sleptMilliseconds += milliseconds;
}

LocalTime SimClock::localTime() noexcept {
    using namespace std::chrono;
    std::lock_guard lock(m_.mutex);
    const LocalTime& s = m_.clock.start;
    const sys_days startDay = year{s.year} / month{s.month} / day{s.day};
    const milliseconds startOfDay = hours{s.hour} + minutes{s.minute} + seconds{s.second} + milliseconds{s.milliseconds};
    // The difference is taken as 32-bit unsigned, so a tick counter that has wrapped past 2^32
    // still gives the true span. Example: start tick 4294967000 and tick 200 give 496 ms.
    const milliseconds elapsed{static_cast<std::uint32_t>(m_.clock.tick - m_.clock.startTick)};
    const auto now = sys_time<milliseconds>(startDay) + startOfDay + elapsed;
    // Flooring to days splits off the date, and the remainder of under one day becomes the time of
    // day. Example: a start of 23:59:59.500 plus 1000 ms elapsed gives the next date at
    // 00:00:00.500.
    const sys_days today = floor<days>(now);
    const year_month_day ymd{today};
    const hh_mm_ss<milliseconds> t{now - today};
    LocalTime out;
    out.year = static_cast<std::uint16_t>(static_cast<int>(ymd.year()));
    out.month = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month()));
    out.day = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()));
    // c_encoding numbers the days from Sunday as 0 to Saturday as 6.
    out.dayOfWeek = static_cast<std::uint16_t>(weekday{today}.c_encoding());
    out.hour = static_cast<std::uint16_t>(t.hours().count());
    out.minute = static_cast<std::uint16_t>(t.minutes().count());
    out.second = static_cast<std::uint16_t>(t.seconds().count());
    out.milliseconds = static_cast<std::uint16_t>(t.subseconds().count());
    return out;
}

}  // namespace pos::sim
