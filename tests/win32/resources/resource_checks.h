// The checks of product_resources_check, one per resource; each adds what it
// finds wrong to the report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

struct Report {
    std::vector<std::string> faults;
    std::size_t iconSizes = 0;
    std::size_t archiveMembers = 0;
    void fail(std::string text) { faults.push_back(std::move(text)); }
};

struct VersionExpectation {
    std::wstring version;      // "2.1.1.0"
    std::wstring productName;
    std::wstring fileName;     // "PosPrinterSetup.exe"
};

void manifest(Report& report, std::string_view text);
void version(Report& report, const std::filesystem::path& exe, const VersionExpectation& expected);
// `iconBytes` gives the size of the RT_ICON resource of an id (0: none).
void iconGroup(Report& report, std::span<const std::uint8_t> group,
               const std::function<std::size_t(std::uint16_t)>& iconBytes);
void archive(Report& report, std::span<const std::uint8_t> zip, const std::filesystem::path& skinDir,
             const std::filesystem::path& driverDir);
// None of the names is in the program file, as single bytes or as UTF-16.
void noTraces(Report& report, const std::filesystem::path& exe, const std::vector<std::string>& names);

}  // namespace check
