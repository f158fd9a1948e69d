#include "spooler/spooler_trace.h"

#include <cstdio>
#include <string>

namespace pos {

void traceLine(std::string_view line) noexcept {
    std::fwrite(line.data(), 1, line.size(), stdout);
}

void traceLine(std::string_view format, Win32Error code) noexcept {
    std::string line(format);
    if (const auto at = line.find("%d"); at != std::string::npos) line.replace(at, 2, std::to_string(code));
    traceLine(line);
}

}  // namespace pos
