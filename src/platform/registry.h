// Registry reads, and the few values the program keeps under its own key.
// Keys are opened with an access mask that may carry the view flags, so a
// 32-bit process can read and write the 64-bit view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win32_error.h"

namespace pos {

enum class RegistryHive { LocalMachine, CurrentUser, ClassesRoot, Users };

namespace regaccess {
inline constexpr std::uint32_t kKeyRead = 0x20019;
inline constexpr std::uint32_t kKeyQueryValue = 0x0001;
inline constexpr std::uint32_t kKeySetValue = 0x0002;
inline constexpr std::uint32_t kWow64_64Key = 0x0100;
inline constexpr std::uint32_t kWow64_32Key = 0x0200;
}  // namespace regaccess

// An open key; closing happens when the object goes.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // RegQueryValueExW of a REG_SZ / REG_EXPAND_SZ into a buffer of bufferBytes
    // bytes: 234 (more data) when the text and its terminator don't fit.
    virtual Result<std::wstring> readString(std::wstring_view name, std::uint32_t bufferBytes) = 0;
    // RegQueryValueExW of a REG_DWORD.
    virtual Result<std::uint32_t> readDword(std::wstring_view name) = 0;
};

class Registry {
public:
    virtual ~Registry() = default;
    // RegOpenKeyExW.
    virtual Win32Error openKey(RegistryHive hive, std::wstring_view path, std::uint32_t access,
                               std::unique_ptr<RegistryKey>& key) = 0;
    // RegCreateKeyExW (the key opened, or created with the rights it
    // inherits) then RegSetValueExW of a REG_SZ. `view` is 0 or one of the
    // view flags.
    virtual Win32Error writeString(RegistryHive hive, std::wstring_view path, std::uint32_t view,
                                   std::wstring_view name, std::wstring_view text) = 0;
    // RegOpenKeyExW for setting values, then RegDeleteValueW; 2 when the key
    // or the value is not there.
    virtual Win32Error deleteValue(RegistryHive hive, std::wstring_view path, std::uint32_t view,
                                   std::wstring_view name) = 0;
};

}  // namespace pos
