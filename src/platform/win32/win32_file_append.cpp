// Appending to a file that may lie where others can write (a log file):
// opened without following a link, checked before anything is written.
#include "platform/win32/win32_file_system.h"

#include <algorithm>

#include "platform/win32/win32_handles.h"
#include "platform/win32/windows_api.h"

namespace pos::win32 {
namespace {

Win32Error lastErrorOr(Win32Error fallback) {
    const DWORD e = ::GetLastError();
    return e != 0 ? e : fallback;
}

Win32Error writeAll(HANDLE file, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return lastErrorOr(ERROR_WRITE_FAULT);
        if (written == 0) return ERROR_WRITE_FAULT;
        done += written;
    }
    return ERROR_SUCCESS;
}

}  // namespace

Win32Error Win32FileSystem::appendFile(std::wstring_view path, std::span<const std::uint8_t> bytes,
                                       std::span<const std::uint8_t> prefixWhenEmpty) {
    const std::wstring p(extendedPath(path));
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, so a link planted
    // at the path is seen and refused instead of followed.
    UniqueKernelHandle file(::CreateFileW(p.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, FILE_SHARE_READ,
                                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                          nullptr));
    if (!file) return lastErrorOr(ERROR_OPEN_FAILED);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info)) return lastErrorOr(ERROR_OPEN_FAILED);
    // A second hard link would let the write land in a file named elsewhere.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || info.nNumberOfLinks > 1)
        return err::kStoppedOnLink;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ERROR_ACCESS_DENIED;
    if (info.nFileSizeHigh == 0 && info.nFileSizeLow == 0 && !prefixWhenEmpty.empty()) {
        if (const Win32Error e = writeAll(file.get(), prefixWhenEmpty)) return e;
    }
    if (const Win32Error e = writeAll(file.get(), bytes)) return e;
    if (!::CloseHandle(file.release())) return lastErrorOr(ERROR_WRITE_FAULT);
    return ERROR_SUCCESS;
}

}  // namespace pos::win32
