#include "platform/win32/win32_basic_services.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_registry_key.h"

namespace pos::win32 {
namespace {

HKEY rootOf(RegistryHive hive) {
    switch (hive) {
        case RegistryHive::LocalMachine: return HKEY_LOCAL_MACHINE;
        case RegistryHive::CurrentUser: return HKEY_CURRENT_USER;
        case RegistryHive::ClassesRoot: return HKEY_CLASSES_ROOT;
        case RegistryHive::Users: return HKEY_USERS;
    }
    return HKEY_LOCAL_MACHINE;
}

}  // namespace

Win32Error Win32Registry::openKey(RegistryHive hive, std::wstring_view path, std::uint32_t access,
                                  std::unique_ptr<RegistryKey>& key) {
    key.reset();
    const std::wstring subKey(path);
    HKEY opened = nullptr;
    const LSTATUS status = ::RegOpenKeyExW(rootOf(hive), subKey.c_str(), 0, access, &opened);
    if (status != ERROR_SUCCESS) return static_cast<Win32Error>(status);
    key = std::make_unique<Win32RegistryKey>(opened);
    return ERROR_SUCCESS;
}

Win32Error Win32Registry::writeString(RegistryHive hive, std::wstring_view path, std::uint32_t view,
                                     std::wstring_view name, std::wstring_view text) {
    const std::wstring subKey(path);
    const std::wstring valueName(name);
    const std::wstring data(text);
    HKEY created = nullptr;
    LSTATUS status = ::RegCreateKeyExW(rootOf(hive), subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_SET_VALUE | view, nullptr, &created, nullptr);
    if (status != ERROR_SUCCESS) return static_cast<Win32Error>(status);
    const UniqueRegKey key(created);
    // The size counts the terminator.
    status = ::RegSetValueExW(key.get(), valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                              static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    return static_cast<Win32Error>(status);
}

Win32Error Win32Registry::deleteValue(RegistryHive hive, std::wstring_view path, std::uint32_t view,
                                      std::wstring_view name) {
    const std::wstring subKey(path);
    const std::wstring valueName(name);
    HKEY opened = nullptr;
    LSTATUS status = ::RegOpenKeyExW(rootOf(hive), subKey.c_str(), 0, KEY_SET_VALUE | view, &opened);
    if (status != ERROR_SUCCESS) return static_cast<Win32Error>(status);
    const UniqueRegKey key(opened);
    status = ::RegDeleteValueW(key.get(), valueName.c_str());
    return static_cast<Win32Error>(status);
}

}  // namespace pos::win32
