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

}  // namespace pos::win32
