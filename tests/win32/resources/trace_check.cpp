// The product carries nothing of the demo's and the benchmarks' automation:
// none of the names below is in the program file, in single-byte or in
// UTF-16 form (as a string of the code or an environment variable the
// program would read).
#include <fstream>
#include <iterator>
#include <string>

#include "resource_checks.h"

namespace check {
namespace {

std::string utf16(std::string_view ascii) {
    std::string units;
    for (const char c : ascii) {
        units.push_back(c);
        units.push_back('\0');
    }
    return units;
}

}  // namespace

void noTraces(Report& report, const std::filesystem::path& exe, const std::vector<std::string>& names) {
    std::ifstream in(exe, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
        report.fail("the program file could not be read");
        return;
    }
    for (const std::string& name : names)
        if (bytes.find(name) != std::string::npos || bytes.find(utf16(name)) != std::string::npos)
            report.fail("the program holds \"" + name + "\", a trace of the automation");
}

}  // namespace check
