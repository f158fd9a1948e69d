// Folders and files of the simulated machine.
#include "platform/sim/sim_file_system.h"

#include "base/text.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

using err::kDirectoryName;
using err::kDirNotEmpty;
using err::kNoMoreFiles;
using err::kSharingViolation;  // what MoveFileExW gives for a folder moved into itself

// Backslashes, no trailing backslash (but "C:" stays "C:").
std::wstring cleanPath(std::wstring_view path) {
    std::wstring p(path);
    for (auto& c : p)
        if (c == L'/') c = L'\\';
    while (p.size() > 2 && p.back() == L'\\') p.pop_back();
    if (p.size() == 3 && p[1] == L':' && p[2] == L'\\') p.pop_back();
    return p;
}

std::wstring keyOf(std::wstring_view path) { return toLowerAscii(cleanPath(path)); }

std::wstring parentOf(const std::wstring& clean) {
    const auto slash = clean.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : clean.substr(0, slash);
}

std::wstring nameOf(const std::wstring& clean) {
    const auto slash = clean.rfind(L'\\');
    return slash == std::wstring::npos ? clean : clean.substr(slash + 1);
}

bool isDriveRoot(const std::wstring& key) { return key.size() == 2 && key[1] == L':'; }

bool startsWithFolder(const std::wstring& key, const std::wstring& folderKey) {
    return key.size() > folderKey.size() && key.compare(0, folderKey.size(), folderKey) == 0 &&
           key[folderKey.size()] == L'\\';
}

// Case-blind match of one name against a pattern with * and ?. "*.*"
// matches every name, as on Windows.
bool matches(std::wstring_view pattern, std::wstring_view name) {
    if (pattern == L"*.*" || pattern == L"*") return true;
    std::size_t p = 0, n = 0, star = std::wstring_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || asciiLower(pattern[p]) == asciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            mark = n;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

void applySwap(SimMachine& m, const SimSwap& swap) {
    const std::wstring clean = cleanPath(swap.path);
    const std::wstring key = toLowerAscii(clean);
    auto& nodes = m.files.nodes;
    for (auto it = nodes.upper_bound(key); it != nodes.end() && startsWithFolder(it->first, key);) it = nodes.erase(it);
    SimFileNode node{clean, !swap.linkTarget.empty(), false, {}};
    node.reparsePoint = !swap.linkTarget.empty();
    node.linkTarget = cleanPath(swap.linkTarget);
    node.hardLinkTo = cleanPath(swap.hardLinkTo);
    nodes[key] = std::move(node);
}

// Whether the call fails; a swap due before it happens first. The
// machine's lock is held.
std::optional<Win32Error> take(SimMachine& m, std::wstring_view operation, std::wstring_view subject = {}) {
    auto& swaps = m.files.swaps;
    for (auto it = swaps.begin(); it != swaps.end();) {
        if (it->operation != operation || (!it->subject.empty() && keyOf(it->subject) != keyOf(subject)) ||
            it->skip-- > 0) {
            ++it;
            continue;
        }
        const SimSwap swap = *it;
        it = swaps.erase(it);
        applySwap(m, swap);
    }
    return m.faults.take(operation, subject);
}

class Files {
public:
    explicit Files(SimMachine& m) : m_(m), s_(m.files) { addStandardFolders(); }

    SimFileNode* find(const std::wstring& key) {
        auto it = s_.nodes.find(key);
        return it == s_.nodes.end() ? nullptr : &it->second;
    }
    bool folderExists(const std::wstring& key) {
        if (isDriveRoot(key)) return true;
        const SimFileNode* n = find(key);
        return n && n->directory;
    }
    void addFolderTree(const std::wstring& clean) {
        if (clean.empty() || isDriveRoot(toLowerAscii(clean))) return;
        addFolderTree(parentOf(clean));
        auto& node = s_.nodes[toLowerAscii(clean)];
        if (node.path.empty()) node = SimFileNode{clean, true, false, {}};
    }
    // A path as the 32-bit program sees it on this thread, folder links on
    // the way followed (a link at the last level is the path's own).
    std::wstring redirected(std::wstring_view path) { return throughLinks(withoutLinks(path)); }
    std::wstring throughLinks(std::wstring clean) {
        for (int hops = 0; hops < 32; ++hops) {
            bool followed = false;
            for (std::size_t slash = clean.find(L'\\'); slash != std::wstring::npos; slash = clean.find(L'\\', slash + 1)) {
                const SimFileNode* n = find(toLowerAscii(clean.substr(0, slash)));
                if (n && n->reparsePoint && !n->linkTarget.empty()) {
                    clean = n->linkTarget + clean.substr(slash);
                    followed = true;
                    break;
                }
            }
            if (!followed) break;
        }
        return clean;
    }
    // What a second name's content is: the file it names.
    SimFileNode* content(SimFileNode* node) {
        if (!node || node->hardLinkTo.empty()) return node;
        return find(toLowerAscii(node->hardLinkTo));
    }
    bool hasSecondName(const SimFileNode& node) {
        if (!node.hardLinkTo.empty()) return true;
        const std::wstring key = toLowerAscii(node.path);
        for (const auto& [k, n] : s_.nodes)
            if (!n.hardLinkTo.empty() && toLowerAscii(n.hardLinkTo) == key) return true;
        return false;
    }
    SimFileNode* byId(std::uint64_t id) {
        for (auto& [k, n] : s_.nodes)
            if (n.id == id) return &n;
        return nullptr;
    }
    std::wstring withoutLinks(std::wstring_view path) {
        std::wstring clean = cleanPath(path);
        if (!m_.os.is64Bit()) return clean;
        const std::wstring key = toLowerAscii(clean);
        const std::wstring windows = toLowerAscii(s_.windowsFolder);
        const std::wstring sysnative = windows + L"\\sysnative";
        if (key == sysnative || startsWithFolder(key, sysnative))
            return s_.windowsFolder + L"\\system32" + clean.substr(sysnative.size());
        const std::wstring system32 = windows + L"\\system32";
        if (key != system32 && !startsWithFolder(key, system32)) return clean;
        if (const auto it = s_.redirectionOff.find(std::this_thread::get_id());
            it != s_.redirectionOff.end() && it->second > 0)
            return clean;
        // Folders the system keeps shared between the 32- and 64-bit views.
        static const wchar_t* const kExempt[] = {L"\\spool", L"\\driverstore", L"\\catroot", L"\\catroot2",
                                                 L"\\logfiles", L"\\drivers\\etc"};
        const std::wstring rest = key.substr(system32.size());
        for (const wchar_t* e : kExempt) {
            const std::wstring ex(e);
            if (rest == ex || (rest.size() > ex.size() && rest.compare(0, ex.size(), ex) == 0 && rest[ex.size()] == L'\\'))
                return clean;
        }
        return s_.windowsFolder + L"\\SysWOW64" + clean.substr(system32.size());
    }
    // The folder whose permissions are read or changed; never one reached
    // through a link. 2 when missing, err::kStoppedOnLink for a link, 267
    // for a file.
    Win32Error folderToSecure(std::wstring_view path, SimFileNode*& folder) {
        SimFileNode* node = find(toLowerAscii(redirected(path)));
        if (!node) return err::kFileNotFound;
        if (node->reparsePoint) return err::kStoppedOnLink;
        if (!node->directory) return kDirectoryName;
        folder = node;
        return err::kSuccess;
    }
    // The file a write opens (CreateFileW): its path as the program sees it
    // and the node already there, if any. 3 when its folder is missing, 5
    // for a folder or a read-only file.
    Win32Error fileToWrite(std::wstring_view path, std::wstring& clean, SimFileNode*& existing) {
        if (auto e = take(m_, L"CreateFileW", path)) return *e;
        clean = redirected(path);
        if (!folderExists(toLowerAscii(parentOf(clean)))) return err::kPathNotFound;
        existing = find(toLowerAscii(clean));
        return err::kSuccess;
    }
    // Keeps the spooler's view of its driver directories in step.
    void noteDriverFile(const std::wstring& clean, bool present) {
        const std::wstring parent = toLowerAscii(parentOf(clean));
        for (auto& env : m_.spooler.environments) {
            if (keyOf(env.directory) != parent) continue;
            if (present)
                env.files.insert(toLowerAscii(nameOf(clean)));
            else
                env.files.erase(toLowerAscii(nameOf(clean)));
        }
    }

    SimFilesState& state() { return s_; }

private:
    void addStandardFolders() {
        if (s_.standardFoldersAdded) return;
        s_.standardFoldersAdded = true;
        addFolderTree(s_.windowsFolder + L"\\system32\\spool\\drivers");
        if (m_.os.is64Bit()) addFolderTree(s_.windowsFolder + L"\\SysWOW64");
        for (const auto& env : m_.spooler.environments) addFolderTree(cleanPath(env.directory));
        addFolderTree(L"C:\\Program Files");
        if (m_.os.is64Bit()) addFolderTree(L"C:\\Program Files (x86)");
        addFolderTree(L"C:\\ProgramData");
    }

    SimMachine& m_;
    SimFilesState& s_;
};

class SimRedirectionSuspension final : public RedirectionSuspension {
public:
    SimRedirectionSuspension(SimMachine& m, bool active)
        : m_(m), count_(m.handles, L"redirection suspension", L"Wow64DisableWow64FsRedirection"), active_(active) {}
    ~SimRedirectionSuspension() override {
        if (!active_) return;
        std::lock_guard lock(m_.mutex);
        auto& off = m_.files.redirectionOff;
        if (auto it = off.find(std::this_thread::get_id()); it != off.end() && --it->second <= 0) off.erase(it);
        ++m_.files.redirectionRestores;
    }
    bool active() const noexcept override { return active_; }

private:
    SimMachine& m_;
    SimHandleCount count_;
    bool active_;
};

// CreateDirectoryW for one level. A protected folder is one only
// administrators may write; any other inherits its parent's permissions:
// users may create folders at a drive's root, and what they create there
// they may write.
Win32Error createFolder(SimMachine& m, std::wstring_view path, bool protect) {
    std::lock_guard lock(m.mutex);
    if (auto e = take(m, L"CreateDirectoryW", path)) return *e;
    Files files(m);
    const std::wstring clean = files.redirected(path);
    const std::wstring key = toLowerAscii(clean);
    if (clean.empty()) return err::kPathNotFound;
    if (isDriveRoot(key) || files.find(key)) return err::kAlreadyExists;
    const std::wstring parentKey = toLowerAscii(parentOf(clean));
    if (!files.folderExists(parentKey)) return err::kPathNotFound;
    SimFileNode node{clean, true, false, {}};
    if (!protect) {
        const SimFileNode* parent = files.find(parentKey);
        node.adminOnly = parent && parent->adminOnly;
    }
    if (!m.files.keepsPermissions) node.adminOnly = false;
    m.files.nodes[key] = std::move(node);
    return err::kSuccess;
}

}  // namespace

Win32Error SimFileSystem::createDirectory(std::wstring_view path) {
    return createFolder(m_, path, false);
}

Win32Error SimFileSystem::createProtectedDirectory(std::wstring_view path) {
    return createFolder(m_, path, true);
}

Result<bool> SimFileSystem::onlyAdministratorsCanWrite(std::wstring_view path) {
    std::lock_guard lock(m_.mutex);
    if (auto e = take(m_, L"GetKernelObjectSecurity", path)) return Result<bool>::failure(*e);
    SimFileNode* folder = nullptr;
    if (const Win32Error e = Files(m_).folderToSecure(path, folder)) return Result<bool>::failure(e);
    return Result<bool>::success(folder->adminOnly);
}

Win32Error SimFileSystem::writeFile(std::wstring_view path, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(m_.mutex);
    Files files(m_);
    std::wstring clean;
    SimFileNode* existing = nullptr;
    if (const Win32Error e = files.fileToWrite(path, clean, existing)) return e;
    if (existing && (existing->directory || existing->readOnly)) return err::kAccessDenied;
    auto& node = m_.files.nodes[toLowerAscii(clean)];
    node = SimFileNode{clean, false, false, {}};
    files.noteDriverFile(clean, true);
    // A write that fails leaves what got onto the disk before the failure.
    if (auto e = take(m_, L"WriteFile", path)) {
        node.bytes.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
        return *e;
    }
    node.bytes.assign(bytes.begin(), bytes.end());
    return err::kSuccess;
}

namespace {

class SimAppendFile final : public AppendFile {
public:
    SimAppendFile(SimMachine& m, std::uint64_t id, std::wstring path)
        : m_(m), id_(id), path_(std::move(path)), count_(m.handles, L"file", L"CreateFileW " + path_) {}

    Win32Error append(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefixWhenEmpty) override {
        std::lock_guard lock(m_.mutex);
        if (auto e = take(m_, L"WriteFile", path_)) return *e;
        Files files(m_);
        // A file deleted while open takes the writes and keeps nothing.
        SimFileNode* node = files.content(files.byId(id_));
        if (!node) return err::kSuccess;
        if (node->bytes.empty()) node->bytes.assign(prefixWhenEmpty.begin(), prefixWhenEmpty.end());
        node->bytes.insert(node->bytes.end(), bytes.begin(), bytes.end());
        return err::kSuccess;
    }

private:
    SimMachine& m_;
    std::uint64_t id_;
    std::wstring path_;
    SimHandleCount count_;
};

}  // namespace

namespace {

// A folder held by its node, whatever happens to its path.
class SimOpenFolder final : public OpenFolder {
public:
    SimOpenFolder(SimMachine& m, std::uint64_t id, const std::wstring& path)
        : m_(m), id_(id), count_(m.handles, L"folder", L"CreateFileW " + path) {}

    Result<std::vector<FileEntry>> list() override {
        using R = Result<std::vector<FileEntry>>;
        std::lock_guard lock(m_.mutex);
        const SimFileNode* self = nullptr;
        if (auto e = enter(L"GetFileInformationByHandleEx", self)) return R::failure(e);
        const std::wstring key = toLowerAscii(self->path);
        std::vector<FileEntry> out;
        for (auto it = m_.files.nodes.upper_bound(key); it != m_.files.nodes.end() && startsWithFolder(it->first, key); ++it) {
            if (it->first.find(L'\\', key.size() + 1) != std::wstring::npos) continue;
            const SimFileNode& n = it->second;
            out.push_back(FileEntry{nameOf(n.path), n.directory, n.bytes.size(), n.reparsePoint});
        }
        return R::success(std::move(out));
    }

    Win32Error openFolder(std::wstring_view name, std::unique_ptr<OpenFolder>& out) override {
        out.reset();
        std::lock_guard lock(m_.mutex);
        const SimFileNode* self = nullptr;
        if (auto e = enter(L"NtOpenFile", self, name)) return e;
        SimFileNode* child = Files(m_).find(toLowerAscii(self->path + L"\\" + std::wstring(name)));
        if (!child) return err::kFileNotFound;
        if (child->reparsePoint) return err::kStoppedOnLink;
        if (!child->directory) return kDirectoryName;
        if (child->id == 0) child->id = ++m_.files.nextId;
        out = std::make_unique<SimOpenFolder>(m_, child->id, child->path);
        return err::kSuccess;
    }

    Win32Error deleteEntry(std::wstring_view name) override {
        std::lock_guard lock(m_.mutex);
        const SimFileNode* self = nullptr;
        if (auto e = enter(L"SetFileInformationByHandle", self, name)) return e;
        Files files(m_);
        const std::wstring key = toLowerAscii(self->path + L"\\" + std::wstring(name));
        const SimFileNode* child = files.find(key);
        if (!child) return err::kFileNotFound;
        if (child->readOnly) return err::kAccessDenied;
        const auto next = m_.files.nodes.upper_bound(key);
        if (child->directory && next != m_.files.nodes.end() && startsWithFolder(next->first, key)) return kDirNotEmpty;
        const std::wstring path = child->path;
        m_.files.nodes.erase(key);
        files.noteDriverFile(path, false);
        return err::kSuccess;
    }

private:
    // The call's failure, if any; else the folder's node now.
    Win32Error enter(std::wstring_view operation, const SimFileNode*& self, std::wstring_view name = {}) {
        SimFileNode* node = Files(m_).byId(id_);
        const std::wstring subject = node ? node->path + (name.empty() ? L"" : L"\\" + std::wstring(name)) : L"";
        if (auto e = take(m_, operation, subject)) return *e;
        self = Files(m_).byId(id_);
        return self ? err::kSuccess : err::kFileNotFound;  // deleted while open
    }

    SimMachine& m_;
    std::uint64_t id_;
    SimHandleCount count_;
};

}  // namespace

Win32Error SimFileSystem::openFolder(std::wstring_view path, std::unique_ptr<OpenFolder>& out) {
    out.reset();
    std::lock_guard lock(m_.mutex);
    if (auto e = take(m_, L"CreateFileW", path)) return *e;
    Files files(m_);
    const std::wstring clean = files.redirected(path);
    SimFileNode* node = files.find(toLowerAscii(clean));
    if (!node) return files.folderExists(toLowerAscii(parentOf(clean))) ? err::kFileNotFound : err::kPathNotFound;
    if (node->reparsePoint) return err::kStoppedOnLink;
    if (!node->directory) return kDirectoryName;
    if (node->id == 0) node->id = ++m_.files.nextId;
    out = std::make_unique<SimOpenFolder>(m_, node->id, node->path);
    return err::kSuccess;
}

Win32Error SimFileSystem::openAppendFile(std::wstring_view path, std::unique_ptr<AppendFile>& out) {
    out.reset();
    std::lock_guard lock(m_.mutex);
    Files files(m_);
    std::wstring clean;
    SimFileNode* existing = nullptr;
    if (const Win32Error e = files.fileToWrite(path, clean, existing)) return e;
    if (existing && !existing->reparsePoint && (existing->directory || existing->readOnly)) return err::kAccessDenied;
    const std::wstring key = toLowerAscii(clean);
    SimFileNode& node = m_.files.nodes[key];
    if (!existing) node = SimFileNode{clean, false, false, {}};
    // The checks of the open handle: its kind, its names, where it lies.
    const bool elsewhere = key != toLowerAscii(files.withoutLinks(path));
    if (node.reparsePoint || files.hasSecondName(node) || elsewhere) {
        if (!existing) m_.files.nodes.erase(key);
        return err::kStoppedOnLink;
    }
    if (node.id == 0) node.id = ++m_.files.nextId;
    out = std::make_unique<SimAppendFile>(m_, node.id, clean);
    return err::kSuccess;
}

Result<std::vector<std::uint8_t>> SimFileSystem::readFile(std::wstring_view path) {
    std::lock_guard lock(m_.mutex);
    using R = Result<std::vector<std::uint8_t>>;
    if (auto e = take(m_, L"ReadFile", path)) return R::failure(*e);
    Files files(m_);
    const std::wstring clean = files.redirected(path);
    SimFileNode* node = files.find(toLowerAscii(clean));
    if (!node) return R::failure(files.folderExists(toLowerAscii(parentOf(clean))) ? err::kFileNotFound : err::kPathNotFound);
    if (node->directory) return R::failure(err::kAccessDenied);
    node = files.content(node);
    if (!node) return R::failure(err::kFileNotFound);
    return R::success(node->bytes);
}

Win32Error SimFileSystem::replaceFile(std::wstring_view from, std::wstring_view to) {
    std::lock_guard lock(m_.mutex);
    if (auto e = take(m_, L"MoveFileExW", to)) return *e;
    Files files(m_);
    const std::wstring source = files.redirected(from);
    const std::wstring target = files.redirected(to);
    const std::wstring sourceKey = toLowerAscii(source), targetKey = toLowerAscii(target);
    SimFileNode* node = files.find(sourceKey);
    if (!node) return err::kFileNotFound;
    if (node->directory) return err::kAccessDenied;
    if (!files.folderExists(toLowerAscii(parentOf(target)))) return err::kPathNotFound;
    if (SimFileNode* old = files.find(targetKey); old && (old->directory || old->readOnly)) return err::kAccessDenied;
    if (sourceKey == targetKey) return err::kSuccess;
    SimFileNode moved = std::move(*node);
    moved.path = target;
    m_.files.nodes.erase(sourceKey);
    files.noteDriverFile(source, false);
    m_.files.nodes[targetKey] = std::move(moved);
    files.noteDriverFile(target, true);
    return err::kSuccess;
}

Win32Error SimFileSystem::renamePath(std::wstring_view from, std::wstring_view to) {
    std::lock_guard lock(m_.mutex);
    if (auto e = take(m_, L"MoveFileExW", from)) return *e;
    Files files(m_);
    const std::wstring source = files.redirected(from);
    const std::wstring target = files.redirected(to);
    const std::wstring sourceKey = toLowerAscii(source), targetKey = toLowerAscii(target);
    if (!files.find(sourceKey)) return err::kFileNotFound;
    if (files.find(targetKey) || isDriveRoot(targetKey)) return err::kAlreadyExists;
    if (!files.folderExists(toLowerAscii(parentOf(target)))) return err::kPathNotFound;
    if (startsWithFolder(targetKey, sourceKey)) return kSharingViolation;
    // The entry and everything below it keep their content under the new name.
    std::vector<std::wstring> keys{sourceKey};
    for (auto it = m_.files.nodes.upper_bound(sourceKey); it != m_.files.nodes.end() && startsWithFolder(it->first, sourceKey); ++it)
        keys.push_back(it->first);
    for (const auto& key : keys) {
        SimFileNode node = std::move(m_.files.nodes[key]);
        m_.files.nodes.erase(key);
        node.path = target + node.path.substr(source.size());
        m_.files.nodes[toLowerAscii(node.path)] = std::move(node);
    }
    return err::kSuccess;
}

Win32Error SimFileSystem::deleteFile(std::wstring_view path) {
    std::lock_guard lock(m_.mutex);
    if (auto e = take(m_, L"DeleteFileW", path)) return *e;
    Files files(m_);
    const std::wstring clean = files.redirected(path);
    const std::wstring key = toLowerAscii(clean);
    const SimFileNode* node = files.find(key);
    if (!node) return files.folderExists(toLowerAscii(parentOf(clean))) ? err::kFileNotFound : err::kPathNotFound;
    if (node->directory || node->readOnly) return err::kAccessDenied;
    m_.files.nodes.erase(key);
    files.noteDriverFile(clean, false);
    return err::kSuccess;
}

Win32Error SimFileSystem::removeDirectory(std::wstring_view path) {
    std::lock_guard lock(m_.mutex);
    if (auto e = take(m_, L"RemoveDirectoryW", path)) return *e;
    Files files(m_);
    const std::wstring key = toLowerAscii(files.redirected(path));
    const SimFileNode* node = files.find(key);
    if (!node) return err::kFileNotFound;
    if (!node->directory) return kDirectoryName;
    const auto next = m_.files.nodes.upper_bound(key);
    if (next != m_.files.nodes.end() && startsWithFolder(next->first, key)) return kDirNotEmpty;
    m_.files.nodes.erase(key);
    return err::kSuccess;
}

Result<std::vector<FileEntry>> SimFileSystem::findFiles(std::wstring_view pattern) {
    std::lock_guard lock(m_.mutex);
    using R = Result<std::vector<FileEntry>>;
    if (auto e = take(m_, L"FindFirstFileW", pattern)) return R::failure(*e);
    Files files(m_);
    const std::wstring clean = files.redirected(pattern);
    const std::wstring folderKey = toLowerAscii(parentOf(clean));
    const std::wstring namePattern = nameOf(clean);
    if (!files.folderExists(folderKey)) {
        const SimFileNode* asFile = files.find(folderKey);
        return R::failure(asFile ? kDirectoryName : err::kPathNotFound);
    }
    std::vector<FileEntry> out;
    if (!isDriveRoot(folderKey))
        for (const wchar_t* dot : {L".", L".."})
            if (matches(namePattern, dot)) out.push_back(FileEntry{dot, true, 0});
    for (auto it = m_.files.nodes.upper_bound(folderKey); it != m_.files.nodes.end(); ++it) {
        if (!startsWithFolder(it->first, folderKey)) break;
        const std::wstring rest = it->first.substr(folderKey.size() + 1);
        if (rest.find(L'\\') != std::wstring::npos) continue;
        const std::wstring name = nameOf(it->second.path);
        if (!matches(namePattern, name)) continue;
        out.push_back(FileEntry{name, it->second.directory, it->second.bytes.size(), it->second.reparsePoint});
    }
    if (out.empty()) return R::failure(err::kFileNotFound);
    (void)kNoMoreFiles;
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
    if (node->readOnly) a = (a == fileattr::kNormal ? 0u : a) | 0x1u;
    if (node->reparsePoint) a |= fileattr::kReparsePoint;
    return R::success(a);
}

Result<std::wstring> SimFileSystem::systemDirectory() {
    std::lock_guard lock(m_.mutex);
    if (auto e = take(m_, L"GetSystemDirectoryW")) return Result<std::wstring>::failure(*e);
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
        ++m_.files.redirectionOff[std::this_thread::get_id()];
        ++m_.files.redirectionSuspensions;
    }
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
    m.files.nodes[toLowerAscii(clean)] = SimFileNode{clean, false, readOnly, std::move(bytes)};
    files.noteDriverFile(clean, true);
}

std::optional<std::vector<std::uint8_t>> simFileContent(SimMachine& m, std::wstring_view path) {
    std::lock_guard lock(m.mutex);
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

std::wstring simProgramFilesFolder(const SimMachine& m) {
    return m.os.is64Bit() ? L"C:\\Program Files (x86)" : L"C:\\Program Files";
}

}  // namespace pos::sim
