/*
 * Simulated registry over the machine's list of keys. Each call turns the hive and path into one
 * normalized key path and picks the 32- or 64-bit view from the flags. Before each step, it checks
 * for an injected fault named after the matching Win32 call, all under the machine's mutex. Values
 * are stored under the lowered value name, and the name's original spelling is kept beside them.
 * openKey hands out a key object that holds a copy of the values at opening, so its reads never
 * see later writes.
 */
#include "base/text.h"
#include "platform/sim/sim_basic_services.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

// Lower-case prefixes that put the hive in front of the path before normalization. An unknown hive
// gives no prefix.
const wchar_t* hivePrefix(RegistryHive hive) {
    switch (hive) {
        case RegistryHive::LocalMachine: return L"hklm\\";
        case RegistryHive::CurrentUser: return L"hkcu\\";
        case RegistryHive::ClassesRoot: return L"hkcr\\";
        case RegistryHive::Users: return L"hku\\";
    }
    return L"";
}

// An open key holds a copy of the values it saw at opening, as a handle
// would see a key that nobody else writes meanwhile.
class SimRegistryKey final : public RegistryKey {
public:
    SimRegistryKey(SimMachine& m, std::wstring subject, std::map<std::wstring, SimRegValue> values)
        : m_(m), count_(m.handles, L"registry key", L"RegOpenKeyExW " + subject), subject_(std::move(subject)), values_(std::move(values)) {}

    // The fault is looked up by the key path plus the value name as given.
    Result<std::wstring> readString(std::wstring_view name, std::uint32_t bufferBytes) override {
        if (auto e = m_.faults.take(L"RegQueryValueExW", subject_ + L"\\" + std::wstring(name)))
            return Result<std::wstring>::failure(*e);
        const auto it = values_.find(toLowerAscii(name));
        if (it == values_.end()) return Result<std::wstring>::failure(err::kFileNotFound);
        // A DWORD value cannot be read as text and gives kInvalidData; readDword does the reverse.
        if (it->second.type == RegValueType::Dword) return Result<std::wstring>::failure(err::kInvalidData);
        // UTF-16 size of the text and its terminator.
        std::uint64_t units = 1;
        // Characters above 0xFFFF count as two UTF-16 units. Example: "abc" needs 4 units, or 8
        // bytes, so a 6-byte buffer gets kMoreData and an 8-byte buffer succeeds.
        for (wchar_t c : it->second.text) units += (static_cast<std::uint32_t>(c) >> 16) != 0 ? 2 : 1;
        if (units * 2 > bufferBytes) return Result<std::wstring>::failure(err::kMoreData);
        return Result<std::wstring>::success(it->second.text);
    }

    Result<std::uint32_t> readDword(std::wstring_view name) override {
        if (auto e = m_.faults.take(L"RegQueryValueExW", subject_ + L"\\" + std::wstring(name)))
            return Result<std::uint32_t>::failure(*e);
        const auto it = values_.find(toLowerAscii(name));
        if (it == values_.end()) return Result<std::uint32_t>::failure(err::kFileNotFound);
        if (it->second.type != RegValueType::Dword) return Result<std::uint32_t>::failure(err::kInvalidData);
        return Result<std::uint32_t>::success(it->second.number);
    }

private:
    SimMachine& m_;
    SimHandleCount count_;
    std::wstring subject_;
    std::map<std::wstring, SimRegValue> values_;
};

}  // namespace

namespace {

// The view a call with these access flags sees: a 32-bit process the 32-bit
// one unless it asks for the 64-bit one; a 32-bit system has one view.
int viewOf(SimMachine& m, std::uint32_t access) {
    // Example: a 64-bit system with kWow64_64Key in the flags gives 64, while the same flags on a
    // 32-bit system give 32.
    return m.os.is64Bit() && (access & regaccess::kWow64_64Key) ? 64 : 32;
}

}  // namespace

Win32Error SimRegistry::writeString(RegistryHive hive, std::wstring_view path, std::uint32_t view,
                                    std::wstring_view name, std::wstring_view text) {
    std::lock_guard lock(m_.mutex);
    const std::wstring norm = SimMachine::normalizeKeyPath(hivePrefix(hive) + std::wstring(path));
    // Creating the key is checked first and setting the value second. A fault on the second step
    // leaves a newly created key in place without the value.
    if (auto e = m_.faults.take(L"RegCreateKeyExW", norm)) return *e;
    const int seen = viewOf(m_, view);
    SimRegKey* key = m_.findKey(norm, seen);
    if (!key) {
        // Created in the view the caller sees (a 32-bit system's one view is
        // the shared one).
        m_.registry.push_back(SimRegKey{norm, m_.os.is64Bit() ? seen : 0, {}, {}});
        key = &m_.registry.back();
    }
    if (auto e = m_.faults.take(L"RegSetValueExW", norm + L"\\" + std::wstring(name))) return *e;
    const std::wstring lower = toLowerAscii(name);
    // Replaces any earlier value of that name, whatever its type was.
    key->values[lower] = SimRegValue{RegValueType::String, std::wstring(text), 0};
    key->valueNames[lower] = std::wstring(name);
    return err::kSuccess;
}

Win32Error SimRegistry::deleteValue(RegistryHive hive, std::wstring_view path, std::uint32_t view,
                                    std::wstring_view name) {
    std::lock_guard lock(m_.mutex);
    const std::wstring norm = SimMachine::normalizeKeyPath(hivePrefix(hive) + std::wstring(path));
    if (auto e = m_.faults.take(L"RegOpenKeyExW", norm)) return *e;
    SimRegKey* key = m_.findKey(norm, viewOf(m_, view));
    if (!key) return err::kFileNotFound;
    if (auto e = m_.faults.take(L"RegDeleteValueW", norm + L"\\" + std::wstring(name))) return *e;
    const std::wstring lower = toLowerAscii(name);
    // A missing key and a missing value both give kFileNotFound.
    if (key->values.erase(lower) == 0) return err::kFileNotFound;
    key->valueNames.erase(lower);
    return err::kSuccess;
}

Win32Error SimRegistry::openKey(RegistryHive hive, std::wstring_view path, std::uint32_t access,
                                std::unique_ptr<RegistryKey>& key) {
    // Cleared first, so that every failure leaves the caller with no key.
    key.reset();
    std::lock_guard lock(m_.mutex);
    const std::wstring norm = SimMachine::normalizeKeyPath(hivePrefix(hive) + std::wstring(path));
    if (auto e = m_.faults.take(L"RegOpenKeyExW", norm)) return *e;
    SimRegKey* found = m_.findKey(norm, viewOf(m_, access));
    if (!found) return err::kFileNotFound;
    key = std::make_unique<SimRegistryKey>(m_, norm, found->values);
    return err::kSuccess;
}

}  // namespace pos::sim
