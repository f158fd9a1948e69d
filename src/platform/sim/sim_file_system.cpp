// Folders and files of the simulated machine.
#include "platform/sim/sim_file_system.h"

#include "base/text.h"
#include "platform/sim/sim_file_handles.h"
#include "platform/sim/sim_file_paths.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {

using namespace files_detail;

namespace {

// Undoes one level of the creating thread's redirection switch when destroyed, but only if the
// suspension took effect. The destructor looks up the current thread, so it must run on the thread
// that made it.
class SimRedirectionSuspension final : public RedirectionSuspension {
public:
    SimRedirectionSuspension(SimMachine& m, bool active)
        : m_(m), count_(m.handles, L"redirection suspension", L"Wow64DisableWow64FsRedirection"), active_(active) {}
    ~SimRedirectionSuspension() override {
        if (!active_) return;
        std::lock_guard lock(m_.mutex);
        auto& off = m_.files.redirectionOff;
        // The thread's entry is erased once its depth reaches zero; each active release is counted
        // as a restore.
        if (auto it = off.find(std::this_thread::get_id()); it != off.end() && --it->second <= 0) off.erase(it);
        ++m_.files.redirectionRestores;
    }
    bool active() const noexcept override { return active_; }

private:
    SimMachine& m_;
    SimHandleCount count_;
    bool active_;
};

}  // namespace

Win32Error SimFileSystem::openFolder(std::wstring_view path, std::unique_ptr<OpenFolder>& out) {
    // Cleared first, so every failure leaves out empty.
    out.reset();
    std::lock_guard lock(m_.mutex);
    // Swaps and faults come before the walk, so a planted swap shapes the path being resolved.
    if (auto e = take(m_, L"CreateFileW", path)) return *e;
    Files files(m_);
    const std::wstring asked = files.withoutLinks(path);
    const std::wstring clean = files.throughLinks(asked);
    const std::wstring key = toLowerAscii(clean);
    // The final path of what was opened must be the one asked for.
    if (key != toLowerAscii(asked)) return files.find(key) ? err::kStoppedOnLink : err::kPathNotFound;
    if (isDriveRoot(key)) {
        // Id 0 marks a drive root, which has no node to hold by id.
        out = std::make_unique<SimOpenFolder>(m_, 0, clean);
        return err::kSuccess;
    }
    SimFileNode* node = files.find(key);
    // A missing parent folder gives path-not-found; a missing last name gives file-not-found.
    if (!node) return files.folderExists(toLowerAscii(parentOf(clean))) ? err::kFileNotFound : err::kPathNotFound;
    // A link at the last level is not followed by throughLinks, so it is refused here.
    if (node->reparsePoint) return err::kStoppedOnLink;
    if (!node->directory) return err::kDirectoryName;
    // Ids are given on first open and count from 1. Later opens reuse the node's id until a swap
    // or addSimFile replaces the node.
    if (node->id == 0) node->id = ++m_.files.nextId;
    out = std::make_unique<SimOpenFolder>(m_, node->id, node->path);
    return err::kSuccess;
}

Result<std::vector<std::uint8_t>> SimFileSystem::readFile(std::wstring_view path) {
    std::lock_guard lock(m_.mutex);
    using R = Result<std::vector<std::uint8_t>>;
    if (auto e = take(m_, L"ReadFile", path)) return R::failure(*e);
    Files files(m_);
    // Unlike openFolder, links along the way are followed silently.
    const std::wstring clean = files.redirected(path);
    SimFileNode* node = files.find(toLowerAscii(clean));
    if (!node) return R::failure(files.folderExists(toLowerAscii(parentOf(clean))) ? err::kFileNotFound : err::kPathNotFound);
    if (node->directory) return R::failure(err::kAccessDenied);
    // Opened sharing reading only: a handle that may write, the program's
    // own or another process's, refuses it.
    if (node->heldByOther || node->writers > 0) return R::failure(err::kSharingViolation);
    node = files.content(node);
    // A second name whose target is gone reads as not found.
    if (!node) return R::failure(err::kFileNotFound);
    return R::success(node->bytes);
}

Result<std::vector<FileEntry>> SimFileSystem::findFiles(std::wstring_view pattern) {
    std::lock_guard lock(m_.mutex);
    using R = Result<std::vector<FileEntry>>;
    if (auto e = take(m_, L"FindFirstFileW", pattern)) return R::failure(*e);
    Files files(m_);
    const std::wstring clean = files.redirected(pattern);
    // The pattern's last part is the name pattern; the part before it is the folder searched. For
    // "C:\Windows\inf\*.inf", the folder is "c:\windows\inf" and the pattern is "*.inf".
    const std::wstring folderKey = toLowerAscii(parentOf(clean));
    const std::wstring namePattern = nameOf(clean);
    if (!files.folderExists(folderKey)) {
        const SimFileNode* asFile = files.find(folderKey);
        // A file in the folder's place gives kDirectoryName.
        return R::failure(asFile ? err::kDirectoryName : err::kPathNotFound);
    }
    std::vector<FileEntry> out;
    // Only folders below a drive root list "." and ".." (size 0), if the pattern matches them.
    if (!isDriveRoot(folderKey))
        for (const wchar_t* dot : {L".", L".."})
            if (matches(namePattern, dot)) out.push_back(FileEntry{dot, true, 0});
    // Children follow the folder's key in map order. Deeper entries are skipped, and the scan
    // stops at the first key not below the folder.
    for (auto it = m_.files.nodes.upper_bound(folderKey); it != m_.files.nodes.end(); ++it) {
        if (!startsWithFolder(it->first, folderKey)) break;
        const std::wstring rest = it->first.substr(folderKey.size() + 1);
        if (rest.find(L'\\') != std::wstring::npos) continue;
        const std::wstring name = nameOf(it->second.path);
        if (!matches(namePattern, name)) continue;
        // The size is that of this name's own bytes, not of a second name's target.
        out.push_back(FileEntry{name, it->second.directory, it->second.bytes.size(), it->second.reparsePoint});
    }
    // No match at all fails with file-not-found, as FindFirstFileW does.
    if (out.empty()) return R::failure(err::kFileNotFound);
    return R::success(std::move(out));
}

Result<std::uint32_t> SimFileSystem::attributes(std::wstring_view path) {
    std::lock_guard lock(m_.mutex);
    using R = Result<std::uint32_t>;
    if (auto e = take(m_, L"GetFileAttributesW", path)) return R::failure(*e);
    Files files(m_);
    const std::wstring clean = files.redirected(path);
    const std::wstring key = toLowerAscii(clean);
    if (isDriveRoot(key)) return R::success(fileattr::kDirectory);
    const SimFileNode* node = files.find(key);
    if (!node) return R::failure(files.folderExists(toLowerAscii(parentOf(clean))) ? err::kFileNotFound : err::kPathNotFound);
    std::uint32_t a = node->directory ? fileattr::kDirectory : fileattr::kNormal;
    // A read-only file gives up the normal attribute for the 0x1 bit; a read-only folder keeps its
    // directory bit as well.
    if (node->readOnly) a = (a == fileattr::kNormal ? 0u : a) | 0x1u;
    if (node->reparsePoint) a |= fileattr::kReparsePoint;
    return R::success(a);
}

Result<std::wstring> SimFileSystem::systemDirectory() {
    std::lock_guard lock(m_.mutex);
    if (auto e = take(m_, L"GetSystemDirectoryW")) return Result<std::wstring>::failure(*e);
    // Always the unredirected system32 path.
    return Result<std::wstring>::success(m_.files.windowsFolder + L"\\system32");
}

Result<std::wstring> SimFileSystem::programFilesFolder() {
    std::lock_guard lock(m_.mutex);
    if (auto e = take(m_, L"SHGetSpecialFolderPathW")) return Result<std::wstring>::failure(*e);
    return Result<std::wstring>::success(simProgramFilesFolder(m_));
}

std::unique_ptr<RedirectionSuspension> SimFileSystem::suspendRedirection() {
    std::lock_guard lock(m_.mutex);
    // Without WOW64 (a 32-bit system) the call fails and nothing is switched.
    const bool fails = !m_.os.is64Bit() || take(m_, L"Wow64DisableWow64FsRedirection").has_value();
    if (!fails) {
        // A depth per thread: nested suspensions need as many releases before redirection returns.
        ++m_.files.redirectionOff[std::this_thread::get_id()];
        ++m_.files.redirectionSuspensions;
    }
    // A failed call still returns an object, inactive, whose destructor changes nothing.
    return std::make_unique<SimRedirectionSuspension>(m_, !fails);
}

void addSimFolder(SimMachine& m, std::wstring_view path) {
    std::lock_guard lock(m.mutex);
    Files(m).addFolderTree(cleanPath(path));
}

void addSimFile(SimMachine& m, std::wstring_view path, std::vector<std::uint8_t> bytes, bool readOnly) {
    std::lock_guard lock(m.mutex);
    Files files(m);
    const std::wstring clean = cleanPath(path);
    files.addFolderTree(parentOf(clean));
    // Replaces any node at that path, with its id and open-writer count, and registers the file
    // with a matching spooler driver directory.
    m.files.nodes[toLowerAscii(clean)] = SimFileNode{clean, false, readOnly, std::move(bytes)};
    files.noteDriverFile(clean, true);
}

std::optional<std::vector<std::uint8_t>> simFileContent(SimMachine& m, std::wstring_view path) {
    std::lock_guard lock(m.mutex);
    // A direct lookup: neither redirection nor links apply.
    const SimFileNode* node = Files(m).find(keyOf(path));
    if (!node || node->directory) return std::nullopt;
    return node->bytes;
}

bool simFolderExists(SimMachine& m, std::wstring_view path) {
    std::lock_guard lock(m.mutex);
    return Files(m).folderExists(keyOf(path));
}

void setSimFolderSecurity(SimMachine& m, std::wstring_view path, bool adminOnly, bool reparsePoint) {
    std::lock_guard lock(m.mutex);
    Files files(m);
    // The folder is added if missing; an existing file at the path stays a file but still gets the
    // flags.
    files.addFolderTree(cleanPath(path));
    SimFileNode* node = files.find(keyOf(path));
    if (!node) return;
    node->adminOnly = adminOnly;
    node->reparsePoint = reparsePoint;
}

std::optional<bool> simFolderAdminOnly(SimMachine& m, std::wstring_view path) {
    std::lock_guard lock(m.mutex);
    const SimFileNode* node = Files(m).find(keyOf(path));
    if (!node || !node->directory) return std::nullopt;
    return node->adminOnly;
}

std::vector<std::wstring> simTreeBelow(SimMachine& m, std::wstring_view folder) {
    std::lock_guard lock(m.mutex);
    // Built only so the standard folders exist before the listing.
    Files files(m);
    const std::wstring key = keyOf(folder);
    std::vector<std::wstring> out;
    for (auto it = m.files.nodes.upper_bound(key); it != m.files.nodes.end() && startsWithFolder(it->first, key); ++it)
        out.push_back(it->second.path + (it->second.directory ? L"\\" : L""));
    return out;
}

void addSimSwap(SimMachine& m, SimSwap swap) {
    std::lock_guard lock(m.mutex);
    m.files.swaps.push_back(std::move(swap));
}

void applySimSwapNow(SimMachine& m, const SimSwap& swap) {
    std::lock_guard lock(m.mutex);
    // Built so the standard folders exist before the swap replaces any of them.
    Files files(m);
    applySwap(m, swap);
}

void setSimFileHeldByOther(SimMachine& m, std::wstring_view path, bool held) {
    std::lock_guard lock(m.mutex);
    // An unknown path is ignored.
    if (SimFileNode* node = Files(m).find(keyOf(path))) node->heldByOther = held;
}

std::optional<bool> simFolderUsersMayRead(SimMachine& m, std::wstring_view path) {
    std::lock_guard lock(m.mutex);
    const SimFileNode* node = Files(m).find(keyOf(path));
    if (!node || !node->directory) return std::nullopt;
    return node->usersMayRead;
}

void setSimFolderUsersMayRead(SimMachine& m, std::wstring_view path, bool usersMayRead) {
    std::lock_guard lock(m.mutex);
    SimFileNode* node = Files(m).find(keyOf(path));
    // Files and missing paths are ignored.
    if (node && node->directory) node->usersMayRead = usersMayRead;
}

std::wstring simProgramFilesFolder(const SimMachine& m) {
    // A 64-bit machine shows a 32-bit program the "(x86)" folder.
    return m.os.is64Bit() ? L"C:\\Program Files (x86)" : L"C:\\Program Files";
}

}  // namespace pos::sim
