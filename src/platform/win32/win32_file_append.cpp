// Appending to a file that may lie where others can write (a log file):
// opened once relative to its folder's checked handle without following a
// link at its name, checked through the handle (kind, hard links) before
// anything is written, then written and read back through that handle only.
#include "platform/win32/win32_file_system.h"

#include <algorithm>
#include <vector>

#include "platform/win32/win32_handles.h"
#include "platform/win32/windows_api.h"

#include <winternl.h>

namespace pos::win32 {
namespace files {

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

namespace {

// "\\?\C:\x" as "C:\x", "\\?\UNC\server\share" as "\\server\share".
std::wstring plainPath(std::wstring path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
    if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
    return path;
}

// The path asked for with its short (8.3) names written out, as the final
// path gives them.
std::wstring longForm(const std::wstring& path) {
    const std::wstring p = extendedPath(path);
    const DWORD n = ::GetLongPathNameW(p.c_str(), nullptr, 0);
    if (n == 0) return path;
    std::vector<wchar_t> buffer(n);
    const DWORD m = ::GetLongPathNameW(p.c_str(), buffer.data(), n);
    if (m == 0 || m >= n) return path;
    return plainPath(std::wstring(buffer.data(), m));
}

bool samePath(std::wstring a, std::wstring b) {
    // "C:\" and "C:" name the same root; a trailing backslash elsewhere too.
    while (a.size() > 2 && a.back() == L'\\') a.pop_back();
    while (b.size() > 2 && b.back() == L'\\') b.pop_back();
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// A file opened to be appended to is the one asked for: a plain file with
// one name (a second hard link would let the lines land in a file named
// elsewhere).
Win32Error checkAppendFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info)) return lastErrorOr(ERROR_OPEN_FAILED);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || info.nNumberOfLinks > 1)
        return err::kStoppedOnLink;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

class Win32AppendFile final : public AppendFile {
public:
    explicit Win32AppendFile(UniqueKernelHandle file) : file_(std::move(file)) {}

    // The handle holds FILE_APPEND_DATA without FILE_WRITE_DATA: every write
    // lands at the end, wherever a read left the position.
    Win32Error append(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefixWhenEmpty) override {
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(file_.get(), &size)) return lastErrorOr(ERROR_READ_FAULT);
        if (size.QuadPart == 0 && !prefixWhenEmpty.empty())
            if (const Win32Error e = writeAll(file_.get(), prefixWhenEmpty)) return e;
        return writeAll(file_.get(), bytes);
    }

    Result<std::vector<std::uint8_t>> readAll() override {
        using R = Result<std::vector<std::uint8_t>>;
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(file_.get(), &size)) return R::failure(lastErrorOr(ERROR_READ_FAULT));
        if (size.QuadPart > (1LL << 30)) return R::failure(ERROR_FILE_TOO_LARGE);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(size.QuadPart));
        std::size_t done = 0;
        while (done < out.size()) {
            OVERLAPPED at{};  // the offset; the handle is synchronous
            at.Offset = static_cast<DWORD>(done);
            at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(done) >> 32);
            DWORD got = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(out.size() - done, 1u << 20));
            if (!::ReadFile(file_.get(), out.data() + done, chunk, &got, &at)) {
                const DWORD e = ::GetLastError();
                if (e == ERROR_HANDLE_EOF) break;
                return R::failure(e != 0 ? e : ERROR_READ_FAULT);
            }
            if (got == 0) break;
            done += got;
        }
        out.resize(done);
        return R::success(std::move(out));
    }

private:
    UniqueKernelHandle file_;
};

}  // namespace

Result<std::wstring> finalPath(void* file) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (int tries = 0; tries < 3; ++tries) {
        const DWORD n = ::GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return Result<std::wstring>::failure(lastErrorOr(ERROR_INVALID_FUNCTION));
        if (n < buffer.size()) return Result<std::wstring>::success(plainPath(std::wstring(buffer.data(), n)));
        buffer.resize(n + 1);
    }
    return Result<std::wstring>::failure(ERROR_INSUFFICIENT_BUFFER);
}

bool isPathAsked(const std::wstring& resolved, const std::wstring& asked) {
    return samePath(resolved, asked) || samePath(resolved, longForm(asked));
}

Win32Error openAppendRelative(void* folder, std::wstring_view name, AppendOpen how, std::unique_ptr<AppendFile>& out) {
    out.reset();
    // Others may read and append too (the program's own second writer);
    // DELETE lets a file created here that fails its checks go again
    // through the same handle. FILE_READ_DATA serves the read-back.
    void* raw = nullptr;
    const std::uint32_t disposition = how == AppendOpen::CreateNew ? FILE_CREATE : FILE_OPEN_IF;
    if (const Win32Error e = ntCreateRelative(folder, name,
                                              FILE_APPEND_DATA | FILE_READ_DATA | FILE_READ_ATTRIBUTES | DELETE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, disposition, FILE_NON_DIRECTORY_FILE,
                                              nullptr, raw))
        return how == AppendOpen::CreateNew && e == ERROR_ALREADY_EXISTS ? ERROR_FILE_EXISTS : e;
    UniqueKernelHandle file(raw);
    if (const Win32Error e = checkAppendFile(file.get())) {
        // A file this call made (no content yet) goes again; one found is
        // left as it was.
        LARGE_INTEGER size{};
        if (how == AppendOpen::CreateNew && ::GetFileSizeEx(file.get(), &size) && size.QuadPart == 0) {
            FILE_DISPOSITION_INFO disposition{};
            disposition.DeleteFile = TRUE;
            (void)::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof(disposition));
        }
        return e;
    }
    out = std::make_unique<Win32AppendFile>(std::move(file));
    return ERROR_SUCCESS;
}

}  // namespace files
}  // namespace pos::win32
