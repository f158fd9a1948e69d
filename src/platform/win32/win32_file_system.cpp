/*
 * Reads whole files, lists a search pattern, reads attributes and finds the system and
 * program-files folders, each path-taking call first handing its path to extendedPath. Failures
 * become Result failures carrying a Win32 error, with lastError keeping a zero GetLastError out of
 * them. suspendRedirection returns an object that turns WOW64 file-system redirection off when
 * made and back on when destroyed, so its scope bounds the suspension.
 */
#include "platform/win32/win32_file_system.h"

#include <algorithm>

#include "platform/win32/win32_handles.h"
#include "platform/win32/windows_api.h"

#include <shlobj.h>

namespace pos::win32 {
namespace {

// GetLastError, never 0 after a call that reported failure.
Win32Error lastError(Win32Error fallback = err::kInvalidFunction) {
    const DWORD e = ::GetLastError();
    return e != 0 ? e : fallback;
}

class Win32RedirectionSuspension final : public RedirectionSuspension {
public:
    Win32RedirectionSuspension() { active_ = ::Wow64DisableWow64FsRedirection(&old_) != FALSE; }
    ~Win32RedirectionSuspension() override {
        // Only a disable that succeeded is reverted; after a failed one old_ holds nothing to
        // restore.
        if (active_) ::Wow64RevertWow64FsRedirection(old_);
    }
    bool active() const noexcept override { return active_; }

private:
    PVOID old_ = nullptr;
    bool active_ = false;
};

}  // namespace

std::wstring extendedPath(std::wstring_view path) {
    // Only a plain absolute path may take the form: "\\?\" turns off the
    // system's normalisation, so "/", "." and ".." would stop working.
    if (path.find(L'/') != std::wstring_view::npos) return std::wstring(path);
    // Walks each backslash-separated part, an empty last one included since start may equal size;
    // "C:\a\..\b" stops at ".." and comes back unchanged.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(L'\\', start), path.size());
        const std::wstring_view part = path.substr(start, end - start);
        if (part == L"." || part == L"..") return std::wstring(path);
        start = end + 1;
    }
    // Checked before the UNC case so an already extended "\\?\D:\x" is not rewrapped as
    // "\\?\UNC\?\D:\x".
    if (path.rfind(L"\\\\?\\", 0) == 0) return std::wstring(path);
    // A drive path needs letter, colon and backslash: "D:\logs\a.txt" becomes "\\?\D:\logs\a.txt",
    // while "D:" or "D:x" stay as given.
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + std::wstring(path);
    if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + std::wstring(path.substr(2));
    return std::wstring(path);
}

Result<std::vector<std::uint8_t>> Win32FileSystem::readFile(std::wstring_view path) {
    using R = Result<std::vector<std::uint8_t>>;
    const std::wstring p(extendedPath(path));
    // Only read sharing is granted, so while this handle is open no one else may open the file for
    // writing.
    UniqueKernelHandle file(::CreateFileW(p.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return R::failure(lastError());
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return R::failure(lastError());
    if (size.QuadPart > (1LL << 30)) return R::failure(ERROR_FILE_TOO_LARGE);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < out.size()) {
        DWORD got = 0;
        // ReadFile takes a DWORD count, so reads go in pieces of at most 1 MiB; a 3.5 MiB file
        // takes four calls.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(out.size() - done, 1u << 20));
        if (!::ReadFile(file.get(), out.data() + done, chunk, &got, nullptr)) return R::failure(lastError());
        // A zero read means the file shrank after its size was taken; the resize below keeps only
        // the bytes that arrived.
        if (got == 0) break;
        done += got;
    }
    out.resize(done);
    return R::success(std::move(out));
}

Result<std::vector<FileEntry>> Win32FileSystem::findFiles(std::wstring_view pattern) {
    using R = Result<std::vector<FileEntry>>;
    const std::wstring p(extendedPath(pattern));
    WIN32_FIND_DATAW data{};
    UniqueFindHandle find(::FindFirstFileW(p.c_str(), &data));
    if (!find) return R::failure(lastError(err::kFileNotFound));
    std::vector<FileEntry> out;
    do {
        // The two 32-bit halves form the size: high 1 and low 5 give 4294967301.
        out.push_back(FileEntry{data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                                (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (::FindNextFileW(find.get(), &data));
    // FindNextFileW also fails when the listing ends; only ERROR_NO_MORE_FILES marks that normal
    // end, any other error fails the whole call.
    const DWORD e = ::GetLastError();
    if (e != ERROR_NO_MORE_FILES) return R::failure(e != 0 ? e : err::kInvalidFunction);
    return R::success(std::move(out));
}

Result<std::uint32_t> Win32FileSystem::attributes(std::wstring_view path) {
    const std::wstring p(extendedPath(path));
    const DWORD a = ::GetFileAttributesW(p.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return Result<std::uint32_t>::failure(lastError(err::kFileNotFound));
    return Result<std::uint32_t>::success(a);
}

Result<std::wstring> Win32FileSystem::systemDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    UINT n = ::GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    if (n >= buffer.size()) {  // too small: n is the size needed, terminator included
        buffer.assign(n, L'\0');
        n = ::GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    }
    // Zero, or a second answer still too small, is failure; on success n counts characters without
    // the terminator, so the resize cuts the buffer to the path, and trailing backslashes then go
    // down to three characters so "C:\" keeps its root.
    if (n == 0 || n >= buffer.size()) return Result<std::wstring>::failure(lastError());
    buffer.resize(n);
    while (buffer.size() > 3 && buffer.back() == L'\\') buffer.pop_back();
    return Result<std::wstring>::success(std::move(buffer));
}

Result<std::wstring> Win32FileSystem::programFilesFolder() {
    wchar_t buffer[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_PROGRAM_FILES, FALSE))
        return Result<std::wstring>::failure(lastError(err::kPathNotFound));
    // Trailing backslashes go as in systemDirectory, but a drive root such as "C:\" stays whole.
    std::wstring folder(buffer);
    while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
    return Result<std::wstring>::success(std::move(folder));
}

std::unique_ptr<RedirectionSuspension> Win32FileSystem::suspendRedirection() {
    return std::make_unique<Win32RedirectionSuspension>();
}

}  // namespace pos::win32
