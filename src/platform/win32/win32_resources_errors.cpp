#include <string>

#include "platform/win32/win32_basic_services.h"
#include "platform/win32/windows_api.h"

namespace pos::win32 {

Result<std::span<const std::uint8_t>> Win32ModuleResources::load(int id, std::wstring_view type) {
    using R = Result<std::span<const std::uint8_t>>;
    const std::wstring typeName(type);
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(id), typeName.c_str());
    if (!info) return R::failure(::GetLastError());
    HGLOBAL loaded = ::LoadResource(module, info);
    if (!loaded) return R::failure(::GetLastError());
    const DWORD size = ::SizeofResource(module, info);
    const void* bytes = ::LockResource(loaded);
    // Module resources stay mapped for the life of the process; FreeResource
    // has nothing to release on Win32, so the span stays valid.
    if (!bytes) return R::failure(::GetLastError() ? ::GetLastError() : ERROR_INVALID_DATA);
    return R::success(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes), size));
}

std::wstring Win32ModuleResources::programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring Win32ErrorTexts::message(Win32Error code, std::uint16_t languageId) {
    wchar_t* buffer = nullptr;
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    const DWORD n = ::FormatMessageW(flags, nullptr, code, languageId, reinterpret_cast<wchar_t*>(&buffer), 0,
                                     nullptr);
    if (n == 0 || !buffer) {
        if (buffer) ::LocalFree(buffer);
        return {};
    }
    std::wstring text(buffer, n);
    ::LocalFree(buffer);
    return text;
}

}  // namespace pos::win32
