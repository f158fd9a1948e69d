// Folders held by handle, and every change of the disk the program makes:
// a folder is opened without following a link and checked by its final
// path; its entries are listed through the handle and created, opened,
// renamed and deleted relative to it (NtCreateFile / NtOpenFile with the
// handle as root, FileRenameInfo with it as root directory,
// FileDispositionInfo), so nothing goes through a path someone could change
// while it runs.
#include "platform/win32/win32_file_system.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

#include "platform/win32/system_library.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/windows_api.h"

#include <winternl.h>

namespace pos::win32 {
namespace {

using files::lastErrorOr;

using NtCreateFileFn = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER,
                                        ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
using StatusToErrorFn = ULONG(NTAPI*)(NTSTATUS);

constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// READ_CONTROL: the folder's permissions are judged through the handle.
constexpr ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;

HMODULE ntdll() { return ::GetModuleHandleW(L"ntdll.dll"); }

struct LocalFreeDeleter {
    void operator()(void* p) const noexcept { ::LocalFree(p); }
};

// A folder handle that is what it claims: a real folder, not a link.
Win32Error checkFolder(HANDLE folder) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(folder, &info)) return lastErrorOr(ERROR_INVALID_HANDLE);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return err::kStoppedOnLink;
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_DIRECTORY;
    return ERROR_SUCCESS;
}

// A name that stays in its folder.
bool plainName(std::wstring_view name) {
    return !name.empty() && name != L"." && name != L".." && name.size() <= 255 &&
           name.find_first_of(L"\\/:") == std::wstring_view::npos;
}

// The unique part of a new file's name: 16 hex digits from the clock, the
// process and a counter, mixed. Uniqueness is what counts: a name found
// taken is skipped, never opened.
std::wstring uniquePart() {
    static std::atomic<std::uint64_t> counter{0};
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    std::uint64_t x = static_cast<std::uint64_t>(now.QuadPart) ^ (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 40) ^
                      (++counter * 0x9E3779B97F4A7C15ull) ^ ::GetTickCount64();
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    static const wchar_t kHex[] = L"0123456789abcdef";
    std::wstring out(16, L'0');
    for (int i = 15; i >= 0; --i, x >>= 4) out[static_cast<std::size_t>(i)] = kHex[x & 0xF];
    return out;
}

std::wstring childPath(const std::wstring& folder, std::wstring_view name) {
    return folder + (folder.back() == L'\\' ? L"" : L"\\") + std::wstring(name);
}

Win32Error setDisposition(HANDLE entry) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!::SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof(disposition)))
        return lastErrorOr(ERROR_ACCESS_DENIED);
    return ERROR_SUCCESS;  // gone when the last handle closes
}

// FILE_RENAME_INFORMATION, as NtSetInformationFile takes it.
struct RenameInformation {
    BOOLEAN ReplaceIfExists;
    HANDLE RootDirectory;
    ULONG FileNameLength;
    WCHAR FileName[1];
};
using NtSetInformationFileFn = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);
constexpr ULONG kFileRenameInformation = 10;

// Renames the entry behind the handle to `name` in the folder `root`: the
// FileRenameInfo of SetFileInformationByHandle, handed to the system call
// that carries it as it is (a name relative to the root directory; Wine's
// kernel32 would resolve it against the current folder first).
Win32Error renameThroughHandle(HANDLE entry, HANDLE root, std::wstring_view name, bool replace) {
    static const auto setInformation = procAddress<NtSetInformationFileFn>(ntdll(), "NtSetInformationFile");
    static const auto toError = procAddress<StatusToErrorFn>(ntdll(), "RtlNtStatusToDosError");
    if (!setInformation || !toError) return ERROR_PROC_NOT_FOUND;
    const std::size_t bytes = offsetof(RenameInformation, FileName) + name.size() * sizeof(wchar_t);
    std::vector<std::uint64_t> buffer(bytes / 8 + 2, 0);
    auto* info = reinterpret_cast<RenameInformation*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = root;
    info->FileNameLength = static_cast<ULONG>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), info->FileName);
    IO_STATUS_BLOCK status{};
    const NTSTATUS code = setInformation(entry, &status, info, static_cast<ULONG>(bytes), kFileRenameInformation);
    return code < 0 ? toError(code) : ERROR_SUCCESS;
}

class Win32NewFile final : public NewFile {
public:
    // The folder handle is borrowed: the folder object outlives its new files.
    Win32NewFile(UniqueKernelHandle file, HANDLE folder, std::wstring name)
        : file_(std::move(file)), folder_(folder), name_(std::move(name)) {}
    ~Win32NewFile() override {
        if (!committed_) (void)setDisposition(file_.get());
    }

    const std::wstring& name() const noexcept override { return name_; }

    Win32Error write(std::span<const std::uint8_t> bytes) override { return files::writeAll(file_.get(), bytes); }

    Win32Error commit(std::wstring_view name, bool replace) override {
        if (!plainName(name)) return ERROR_INVALID_NAME;
        // On the disk before it takes the name, so the name never holds less.
        if (!::FlushFileBuffers(file_.get())) return lastErrorOr(ERROR_WRITE_FAULT);
        if (const Win32Error e = renameThroughHandle(file_.get(), folder_, name, replace)) return e;
        name_ = std::wstring(name);
        committed_ = true;
        return ERROR_SUCCESS;
    }

private:
    UniqueKernelHandle file_;
    HANDLE folder_;
    std::wstring name_;
    bool committed_ = false;
};

class Win32OpenFolder final : public OpenFolder {
public:
    Win32OpenFolder(UniqueKernelHandle folder, std::wstring path) : folder_(std::move(folder)), path_(std::move(path)) {}

    const std::wstring& path() const noexcept override { return path_; }

    Result<std::vector<FileEntry>> list() override {
        using R = Result<std::vector<FileEntry>>;
        std::vector<FileEntry> out;
        std::vector<std::uint64_t> buffer(8192);  // 64 KiB, 8-byte aligned as the records need
        FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
        while (true) {
            if (!::GetFileInformationByHandleEx(folder_.get(), kind, buffer.data(),
                                                static_cast<DWORD>(buffer.size() * sizeof(buffer[0])))) {
                const DWORD e = ::GetLastError();
                if (e == ERROR_NO_MORE_FILES) break;
                return R::failure(e != 0 ? e : ERROR_INVALID_FUNCTION);
            }
            kind = FileIdBothDirectoryInfo;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer.data());
            for (std::size_t offset = 0;;) {
                const auto* record = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes + offset);
                std::wstring name(record->FileName, record->FileNameLength / sizeof(wchar_t));
                if (name != L"." && name != L"..") {
                    FileEntry entry;
                    entry.name = std::move(name);
                    entry.directory = (record->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                    entry.link = (record->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
                    entry.size = static_cast<std::uint64_t>(record->EndOfFile.QuadPart);
                    out.push_back(std::move(entry));
                }
                if (record->NextEntryOffset == 0) break;
                offset += record->NextEntryOffset;
            }
        }
        return R::success(std::move(out));
    }

    Win32Error openFolder(std::wstring_view name, std::unique_ptr<OpenFolder>& out) override {
        out.reset();
        if (!plainName(name)) return ERROR_INVALID_NAME;
        void* raw = nullptr;
        // No FILE_DIRECTORY_FILE: a link to a file must be seen as a link,
        // not fail as "not a folder".
        if (const Win32Error e = files::ntCreateRelative(folder_.get(), name, kFolderAccess, kShareAll, FILE_OPEN, 0,
                                                         nullptr, raw))
            return e;
        UniqueKernelHandle child(raw);
        if (const Win32Error e = checkFolder(child.get())) return e;
        out = std::make_unique<Win32OpenFolder>(std::move(child), childPath(path_, name));
        return ERROR_SUCCESS;
    }

    Win32Error createFolder(std::wstring_view name, FolderProtection protection,
                            std::unique_ptr<OpenFolder>& out) override {
        out.reset();
        if (!plainName(name)) return ERROR_INVALID_NAME;
        std::unique_ptr<void, LocalFreeDeleter> descriptor(files::folderDescriptor(protection));
        if (protection != FolderProtection::Inherited && !descriptor) return lastErrorOr(ERROR_INVALID_SECURITY_DESCR);
        void* raw = nullptr;
        if (const Win32Error e = files::ntCreateRelative(folder_.get(), name, kFolderAccess, kShareAll, FILE_CREATE,
                                                         FILE_DIRECTORY_FILE, descriptor.get(), raw))
            return e;
        UniqueKernelHandle child(raw);
        out = std::make_unique<Win32OpenFolder>(std::move(child), childPath(path_, name));
        return ERROR_SUCCESS;
    }

    Win32Error createNewFile(std::wstring_view stem, std::unique_ptr<NewFile>& out) override {
        out.reset();
        if (!plainName(stem)) return ERROR_INVALID_NAME;
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::wstring name = std::wstring(stem) + L"." + uniquePart() + L".tmp";
            void* raw = nullptr;
            // FILE_CREATE never opens what is there; no sharing while it is
            // written; DELETE to go again through the handle.
            const Win32Error e = files::ntCreateRelative(
                folder_.get(), name, GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES, 0, FILE_CREATE,
                FILE_NON_DIRECTORY_FILE, nullptr, raw);
            if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) continue;  // taken: another name
            if (e != ERROR_SUCCESS) return e;
            out = std::make_unique<Win32NewFile>(UniqueKernelHandle(raw), folder_.get(), name);
            return ERROR_SUCCESS;
        }
        return ERROR_FILE_EXISTS;
    }

    Win32Error openAppendFile(std::wstring_view name, AppendOpen how, std::unique_ptr<AppendFile>& out) override {
        if (!plainName(name)) return ERROR_INVALID_NAME;
        return files::openAppendRelative(folder_.get(), name, how, out);
    }

    Win32Error renameEntry(std::wstring_view from, std::wstring_view to) override {
        if (!plainName(from) || !plainName(to)) return ERROR_INVALID_NAME;
        void* raw = nullptr;
        if (const Win32Error e = files::ntCreateRelative(folder_.get(), from, DELETE | FILE_READ_ATTRIBUTES, kShareAll,
                                                         FILE_OPEN, 0, nullptr, raw))
            return e;
        UniqueKernelHandle entry(raw);
        return renameThroughHandle(entry.get(), folder_.get(), to, false);
    }

    Win32Error deleteEntry(std::wstring_view name) override {
        if (!plainName(name)) return ERROR_INVALID_NAME;
        void* raw = nullptr;
        if (const Win32Error e = files::ntCreateRelative(folder_.get(), name, DELETE | FILE_READ_ATTRIBUTES, kShareAll,
                                                         FILE_OPEN, 0, nullptr, raw))
            return e;
        UniqueKernelHandle entry(raw);
        return setDisposition(entry.get());
    }

    Result<bool> onlyAdministratorsCanWrite() override { return files::onlyAdministratorsCanWrite(folder_.get()); }

private:
    UniqueKernelHandle folder_;
    std::wstring path_;
};

}  // namespace

namespace files {

Win32Error ntCreateRelative(void* folder, std::wstring_view name, std::uint32_t access, std::uint32_t share,
                            std::uint32_t disposition, std::uint32_t options, void* descriptor, void*& handle) {
    static const auto create = procAddress<NtCreateFileFn>(ntdll(), "NtCreateFile");
    static const auto toError = procAddress<StatusToErrorFn>(ntdll(), "RtlNtStatusToDosError");
    handle = nullptr;
    if (!create || !toError) return ERROR_PROC_NOT_FOUND;
    if (name.empty() || name.size() > 32767 || name.find_first_of(L"\\/") != std::wstring_view::npos)
        return ERROR_INVALID_NAME;
    std::wstring copy(name);
    UNICODE_STRING unicode{};
    unicode.Buffer = copy.data();
    unicode.Length = static_cast<USHORT>(copy.size() * sizeof(wchar_t));
    unicode.MaximumLength = unicode.Length;
    OBJECT_ATTRIBUTES attributes{};
    attributes.Length = sizeof(attributes);
    attributes.RootDirectory = folder;
    attributes.ObjectName = &unicode;
    attributes.Attributes = OBJ_CASE_INSENSITIVE;
    attributes.SecurityDescriptor = descriptor;
    IO_STATUS_BLOCK status{};
    HANDLE result = nullptr;
    const NTSTATUS code = create(&result, access | SYNCHRONIZE, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL,
                                 share, disposition,
                                 options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT |
                                     FILE_OPEN_FOR_BACKUP_INTENT,
                                 nullptr, 0);
    if (code < 0) return toError(code);
    handle = result;
    return ERROR_SUCCESS;
}

}  // namespace files

Win32Error Win32FileSystem::openFolder(std::wstring_view path, std::unique_ptr<OpenFolder>& out) {
    out.reset();
    std::wstring asked(path);
    while (asked.size() > 3 && asked.back() == L'\\') asked.pop_back();
    if (asked.size() == 2 && asked[1] == L':') asked += L'\\';  // a drive's root
    const std::wstring p(extendedPath(asked));
    UniqueKernelHandle folder(::CreateFileW(p.c_str(), kFolderAccess, kShareAll, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!folder) return lastErrorOr(ERROR_OPEN_FAILED);
    if (const Win32Error e = checkFolder(folder.get())) return e;
    // A junction or link in a folder on the way leads somewhere else.
    const auto resolved = files::finalPath(folder.get());
    if (!resolved.ok()) return resolved.error;
    if (!files::isPathAsked(resolved.value, asked)) return err::kStoppedOnLink;
    out = std::make_unique<Win32OpenFolder>(std::move(folder), asked);
    return ERROR_SUCCESS;
}

}  // namespace pos::win32
