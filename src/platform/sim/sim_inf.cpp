// INF reading and driver installation of the simulated device installer,
// print UI and device console tool.
#include "platform/sim/sim_inf.h"

#include "base/text.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_driver_store.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_spooler.h"

namespace pos::sim {
namespace {


std::wstring trim(std::wstring_view s) {
    const auto first = s.find_first_not_of(L" \t\r\n");
    if (first == std::wstring_view::npos) return {};
    const auto last = s.find_last_not_of(L" \t\r\n");
    return std::wstring(s.substr(first, last - first + 1));
}

std::wstring unquote(const std::wstring& s) {
    if (s.size() >= 2 && s.front() == L'"' && s.back() == L'"') return s.substr(1, s.size() - 2);
    return s;
}

std::vector<std::wstring> splitCommas(std::wstring_view s) {
    std::vector<std::wstring> out;
    std::size_t start = 0;
    while (true) {
        const auto comma = s.find(L',', start);
        out.push_back(trim(s.substr(start, comma == std::wstring_view::npos ? std::wstring_view::npos : comma - start)));
        if (comma == std::wstring_view::npos) break;
        start = comma + 1;
    }
    return out;
}

const wchar_t* archSuffix(std::uint16_t architecture) {
    switch (architecture) {
        case arch::kX86: return L"x86";
        case arch::kIa64: return L"ia64";
        case arch::kArm64: return L"arm64";
        default: return L"amd64";
    }
}

}  // namespace

SimInf parseSimInf(std::string_view text, std::wstring_view infFolder, std::uint16_t nativeArchitecture) {
    SimInf inf;
    const std::wstring wide = utf8ToWide(text);
    const std::wstring filesSection = L"sourcedisksfiles";
    const std::wstring archSection = filesSection + L"." + archSuffix(nativeArchitecture);
    std::wstring section;
    std::size_t pos = 0;
    while (pos <= wide.size()) {
        auto end = wide.find(L'\n', pos);
        if (end == std::wstring::npos) end = wide.size();
        std::wstring line = wide.substr(pos, end - pos);
        pos = end + 1;
        if (const auto semi = line.find(L';'); semi != std::wstring::npos && line.find(L'"') == std::wstring::npos)
            line.erase(semi);
        line = trim(line);
        if (line.empty()) continue;
        if (line.front() == L'[') {
            section = toLowerAscii(trim(line.substr(1, line.find(L']') - 1)));
            continue;
        }
        const auto eq = line.find(L'=');
        if (eq == std::wstring::npos) continue;
        const std::wstring key = trim(line.substr(0, eq));
        const auto values = splitCommas(line.substr(eq + 1));
        if (!key.empty() && key.front() == L'"' && values.size() >= 2) {
            inf.models.push_back(SimInfModel{unquote(key), values[1]});
        } else if (section == filesSection || section == archSection) {
            std::wstring folder(infFolder);
            if (values.size() >= 2 && !values[1].empty()) {
                std::wstring sub = values[1];
                while (!sub.empty() && sub.front() == L'\\') sub.erase(0, 1);
                folder += L"\\" + sub;
            }
            inf.files.push_back(folder + L"\\" + key);
        }
    }
    return inf;
}

Win32Error installDriverFromInf(SimMachine& m, std::wstring_view infPath, std::wstring_view driverName,
                                std::wstring_view hardwareId, std::wstring& installed, std::wstring& missing) {
    std::lock_guard lock(m.mutex);
    installed.clear();
    missing.clear();
    const auto content = simFileContent(m, infPath);
    if (!content) {
        missing = std::wstring(infPath);
        return err::kFileNotFound;
    }
    const std::wstring path(infPath);
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    const SimInf inf = parseSimInf(std::string(content->begin(), content->end()), folder, m.os.nativeArchitecture);
    for (const auto& file : inf.files) {
        if (!simFileContent(m, file)) {
            missing = file;
            return err::kFileNotFound;
        }
    }
    const std::wstring environment = nativeSpoolerEnvironment(m);
    const std::wstring infName = path.substr(path.find_last_of(L'\\') + 1);
    const std::wstring storePath = L"C:\\Windows\\System32\\DriverStore\\FileRepository\\" + toLowerAscii(infName) +
                                   L"_" + archSuffix(m.os.nativeArchitecture) + L"\\" + infName;
    for (const auto& model : inf.models) {
        if (!driverName.empty() && !equalsNoCase(model.driverName, driverName)) continue;
        if (!hardwareId.empty() && !equalsNoCase(model.hardwareId, hardwareId)) continue;
        bool known = false;
        for (const auto& d : m.spooler.drivers)
            known = known || (equalsNoCase(d.name, model.driverName) && equalsNoCase(d.environment, environment));
        if (!known) {
            DriverInfo8 driver;
            driver.version = 3;
            driver.name = model.driverName;
            driver.environment = environment;
            driver.infPath = storePath;
            driver.hardwareId = model.hardwareId;
            m.spooler.drivers.push_back(std::move(driver));
        }
        bool stored = false;
        for (const auto& p : m.spooler.packages) stored = stored || equalsNoCase(p, storePath);
        if (!stored) m.spooler.packages.push_back(storePath);
        addStorePackage(m, storePath);
        installed = model.driverName;
        return err::kSuccess;
    }
    return err::kNoDriverSelected;
}

}  // namespace pos::sim
