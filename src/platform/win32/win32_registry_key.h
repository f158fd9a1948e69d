// An open registry key of the real registry, as the platform's RegistryKey.
// Used for keys opened by path and for the device keys setupapi opens.
#pragma once

#include <cwchar>
#include <vector>

#include "platform/registry.h"
#include "platform/win32/win32_handles.h"

namespace pos::win32 {

class Win32RegistryKey final : public RegistryKey {
public:
    explicit Win32RegistryKey(HKEY key) : key_(key) {}

    Result<std::wstring> readString(std::wstring_view name, std::uint32_t bufferBytes) override {
        const std::wstring valueName(name);
        // One wchar_t more than the caller's buffer keeps the text terminated
        // even when the stored value lacks its terminator.
        std::vector<wchar_t> buffer(bufferBytes / sizeof(wchar_t) + 1, L'\0');
        DWORD type = 0;
        DWORD size = bufferBytes;
        const LSTATUS status = ::RegQueryValueExW(key_.get(), valueName.c_str(), nullptr, &type,
                                                  reinterpret_cast<BYTE*>(buffer.data()), &size);
        if (status != ERROR_SUCCESS) return Result<std::wstring>::failure(static_cast<Win32Error>(status));
        if (type != REG_SZ && type != REG_EXPAND_SZ) return Result<std::wstring>::failure(ERROR_INVALID_DATA);
        return Result<std::wstring>::success(
            std::wstring(buffer.data(), ::wcsnlen(buffer.data(), size / sizeof(wchar_t))));
    }

    Result<std::uint32_t> readDword(std::wstring_view name) override {
        const std::wstring valueName(name);
        DWORD value = 0;
        DWORD type = 0;
        DWORD size = sizeof(value);
        const LSTATUS status = ::RegQueryValueExW(key_.get(), valueName.c_str(), nullptr, &type,
                                                  reinterpret_cast<BYTE*>(&value), &size);
        if (status != ERROR_SUCCESS) return Result<std::uint32_t>::failure(static_cast<Win32Error>(status));
        if (type != REG_DWORD || size != sizeof(value)) return Result<std::uint32_t>::failure(ERROR_INVALID_DATA);
        return Result<std::uint32_t>::success(value);
    }

private:
    UniqueRegKey key_;
};

}  // namespace pos::win32
