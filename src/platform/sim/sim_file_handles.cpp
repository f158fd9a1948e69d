// Handles of the simulated file system: folders held by their node, new
// files written and renamed through their handle, files appended to. A
// handle keeps to its node whatever happens to the paths meanwhile; a node
// deleted while open answers 2.
#include "platform/sim/sim_file_handles.h"

#include "platform/sim/sim_file_paths.h"

namespace pos::sim {
namespace {

using namespace files_detail;

// A name that stays in its folder: no separator, no "." or "..".
bool plainName(std::wstring_view name) {
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"\\/:") == std::wstring_view::npos;
}

std::wstring childOf(const std::wstring& folder, std::wstring_view name) { return folder + L"\\" + std::wstring(name); }

void addWriter(SimMachine& m, std::uint64_t id, int delta) {
    if (SimFileNode* node = Files(m).byId(id)) node->writers += delta;
}

class SimAppendFile final : public AppendFile {
public:
    SimAppendFile(SimMachine& m, std::uint64_t id, std::wstring path)
        : m_(m), id_(id), path_(std::move(path)), count_(m.handles, L"file", L"NtCreateFile " + path_) {
        addWriter(m_, id_, 1);
    }
    ~SimAppendFile() override {
        std::lock_guard lock(m_.mutex);
        addWriter(m_, id_, -1);
    }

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

    Result<std::vector<std::uint8_t>> readAll() override {
        using R = Result<std::vector<std::uint8_t>>;
        std::lock_guard lock(m_.mutex);
        if (auto e = take(m_, L"ReadFile", path_)) return R::failure(*e);
        Files files(m_);
        const SimFileNode* node = files.content(files.byId(id_));
        if (!node) return R::success({});
        return R::success(node->bytes);
    }

private:
    SimMachine& m_;
    std::uint64_t id_;
    std::wstring path_;
    SimHandleCount count_;
};

class SimNewFile final : public NewFile {
public:
    SimNewFile(SimMachine& m, std::uint64_t id, std::uint64_t folderId, std::wstring name, std::wstring path)
        : m_(m), id_(id), folderId_(folderId), name_(std::move(name)), path_(std::move(path)),
          count_(m.handles, L"file", L"NtCreateFile " + path_) {
        addWriter(m_, id_, 1);
    }
    ~SimNewFile() override {
        std::lock_guard lock(m_.mutex);
        addWriter(m_, id_, -1);
        if (committed_) return;
        // Deleted through its handle: only this node, wherever it is now.
        Files files(m_);
        for (auto it = m_.files.nodes.begin(); it != m_.files.nodes.end(); ++it) {
            if (it->second.id != id_) continue;
            const std::wstring path = it->second.path;
            m_.files.nodes.erase(it);
            files.noteDriverFile(path, false);
            break;
        }
    }

    const std::wstring& name() const noexcept override { return name_; }

    Win32Error write(std::span<const std::uint8_t> bytes) override {
        std::lock_guard lock(m_.mutex);
        Files files(m_);
        const SimFileNode* before = files.byId(id_);
        const std::wstring subject = before ? before->path : path_;
        const auto e = take(m_, L"WriteFile", subject);
        // Found again: the call's hook may have changed the disk under it.
        SimFileNode* node = files.byId(id_);
        // A write that fails leaves what got onto the disk before the failure.
        if (e) {
            if (node) node->bytes.insert(node->bytes.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
            return *e;
        }
        if (!node) return err::kSuccess;  // deleted while open: the bytes go nowhere
        node->bytes.insert(node->bytes.end(), bytes.begin(), bytes.end());
        return err::kSuccess;
    }

    Win32Error commit(std::wstring_view name, bool replace) override {
        std::lock_guard lock(m_.mutex);
        Files files(m_);
        const SimFileNode* folder = files.byId(folderId_);
        if (auto e = take(m_, L"SetFileInformationByHandle", folder ? childOf(folder->path, name) : path_)) return *e;
        folder = files.byId(folderId_);
        SimFileNode* node = files.byId(id_);
        if (!plainName(name)) return err::kInvalidName;
        if (!folder || !node) return err::kFileNotFound;
        const std::wstring target = childOf(folder->path, name);
        const std::wstring targetKey = toLowerAscii(target), sourceKey = toLowerAscii(node->path);
        if (targetKey != sourceKey) {
            if (SimFileNode* old = files.find(targetKey)) {
                if (!replace) return err::kAlreadyExists;
                if (old->directory || old->readOnly || old->heldByOther || old->reparsePoint) return err::kAccessDenied;
                const std::wstring oldPath = old->path;
                m_.files.nodes.erase(targetKey);
                files.noteDriverFile(oldPath, false);
            }
            SimFileNode moved = std::move(*node);
            const std::wstring source = moved.path;
            moved.path = target;
            m_.files.nodes.erase(sourceKey);
            files.noteDriverFile(source, false);
            m_.files.nodes[targetKey] = std::move(moved);
        }
        files.noteDriverFile(target, true);
        name_ = std::wstring(name);
        committed_ = true;
        return err::kSuccess;
    }

private:
    SimMachine& m_;
    std::uint64_t id_;
    std::uint64_t folderId_;
    std::wstring name_;
    std::wstring path_;
    SimHandleCount count_;
    bool committed_ = false;
};

}  // namespace

SimOpenFolder::SimOpenFolder(SimMachine& m, std::uint64_t id, std::wstring path)
    : m_(m), id_(id), path_(std::move(path)), count_(m.handles, L"folder", L"CreateFileW " + path_) {
    shown_ = path_.size() == 2 && path_[1] == L':' ? path_ + L"\\" : path_;
}

Win32Error SimOpenFolder::enter(std::wstring_view operation, Self& self, std::wstring_view name) {
    const auto here = [&]() -> std::optional<Self> {
        if (id_ == 0) return Self{path_, false, true};  // a drive's root: users may make folders there
        const SimFileNode* node = Files(m_).byId(id_);
        if (!node) return std::nullopt;
        return Self{node->path, node->adminOnly, node->usersMayRead};
    };
    const auto before = here();
    const std::wstring subject = before ? (name.empty() ? before->path : childOf(before->path, name)) : path_;
    if (auto e = take(m_, operation, subject)) return *e;
    const auto now = here();
    if (!now) return err::kFileNotFound;  // deleted while open
    if (!name.empty() && !plainName(name)) return err::kInvalidName;
    self = *now;
    return err::kSuccess;
}

Result<std::vector<FileEntry>> SimOpenFolder::list() {
    using R = Result<std::vector<FileEntry>>;
    std::lock_guard lock(m_.mutex);
    Self self;
    if (auto e = enter(L"GetFileInformationByHandleEx", self)) return R::failure(e);
    const std::wstring key = toLowerAscii(self.path);
    std::vector<FileEntry> out;
    for (auto it = m_.files.nodes.upper_bound(key); it != m_.files.nodes.end() && startsWithFolder(it->first, key); ++it) {
        if (it->first.find(L'\\', key.size() + 1) != std::wstring::npos) continue;
        const SimFileNode& n = it->second;
        out.push_back(FileEntry{nameOf(n.path), n.directory, n.bytes.size(), n.reparsePoint});
    }
    return R::success(std::move(out));
}

Win32Error SimOpenFolder::openFolder(std::wstring_view name, std::unique_ptr<OpenFolder>& out) {
    out.reset();
    std::lock_guard lock(m_.mutex);
    Self self;
    if (auto e = enter(L"NtOpenFile", self, name)) return e;
    SimFileNode* child = Files(m_).find(toLowerAscii(childOf(self.path, name)));
    if (!child) return err::kFileNotFound;
    if (child->heldByOther) return err::kSharingViolation;
    if (child->reparsePoint) return err::kStoppedOnLink;
    if (!child->directory) return err::kDirectoryName;
    if (child->id == 0) child->id = ++m_.files.nextId;
    out = std::make_unique<SimOpenFolder>(m_, child->id, child->path);
    return err::kSuccess;
}

Win32Error SimOpenFolder::createFolder(std::wstring_view name, FolderProtection protection,
                                       std::unique_ptr<OpenFolder>& out) {
    out.reset();
    std::lock_guard lock(m_.mutex);
    Self self;
    if (auto e = enter(L"NtCreateFile", self, name)) return e;
    const std::wstring path = childOf(self.path, name);
    const std::wstring key = toLowerAscii(path);
    if (Files(m_).find(key)) return err::kAlreadyExists;
    SimFileNode node{path, true, false, {}};
    // A protected folder is one only administrators may write; any other
    // inherits its parent's permissions: users may create folders at a
    // drive's root, and what they create there they may write.
    node.adminOnly = protection != FolderProtection::Inherited || self.adminOnly;
    node.usersMayRead = protection == FolderProtection::AdministratorsOnly ? false
                        : protection == FolderProtection::Inherited        ? self.usersMayRead
                                                                           : true;
    if (!m_.files.keepsPermissions) node.adminOnly = false;
    node.id = ++m_.files.nextId;
    const std::uint64_t id = node.id;
    m_.files.nodes[key] = std::move(node);
    out = std::make_unique<SimOpenFolder>(m_, id, path);
    return err::kSuccess;
}

Win32Error SimOpenFolder::createNewFile(std::wstring_view stem, std::unique_ptr<NewFile>& out) {
    out.reset();
    std::lock_guard lock(m_.mutex);
    if (!plainName(stem)) return err::kInvalidName;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name =
            std::wstring(stem) + L".~" + std::to_wstring(++m_.files.nextUniqueName) + L".tmp";
        Self self;
        if (auto e = enter(L"NtCreateFile", self, name)) return e;
        const std::wstring path = childOf(self.path, name);
        const std::wstring key = toLowerAscii(path);
        Files files(m_);
        if (files.find(key)) continue;  // taken, whatever it is: never touched, another name
        SimFileNode node{path, false, false, {}};
        node.id = ++m_.files.nextId;
        const std::uint64_t id = node.id;
        m_.files.nodes[key] = std::move(node);
        files.noteDriverFile(path, true);
        out = std::make_unique<SimNewFile>(m_, id, id_, name, path);
        return err::kSuccess;
    }
    return err::kFileExists;
}

Win32Error SimOpenFolder::openAppendFile(std::wstring_view name, AppendOpen how, std::unique_ptr<AppendFile>& out) {
    out.reset();
    std::lock_guard lock(m_.mutex);
    Self self;
    if (auto e = enter(L"NtCreateFile", self, name)) return e;
    const std::wstring path = childOf(self.path, name);
    const std::wstring key = toLowerAscii(path);
    Files files(m_);
    SimFileNode* node = files.find(key);
    if (node) {
        if (node->heldByOther) return err::kSharingViolation;
        if (how == AppendOpen::CreateNew) return err::kFileExists;
        if (node->reparsePoint || files.hasSecondName(*node)) return err::kStoppedOnLink;
        if (node->directory || node->readOnly) return err::kAccessDenied;
    } else {
        SimFileNode fresh{path, false, false, {}};
        // The file inherits the folder's entries: without a Users entry
        // there, users cannot read it either.
        node = &(m_.files.nodes[key] = std::move(fresh));
    }
    if (node->id == 0) node->id = ++m_.files.nextId;
    out = std::make_unique<SimAppendFile>(m_, node->id, node->path);
    return err::kSuccess;
}

Win32Error SimOpenFolder::renameEntry(std::wstring_view from, std::wstring_view to) {
    std::lock_guard lock(m_.mutex);
    Self self;
    if (auto e = enter(L"SetFileInformationByHandle", self, from)) return e;
    if (!plainName(to)) return err::kInvalidName;
    const std::wstring source = childOf(self.path, from), target = childOf(self.path, to);
    const std::wstring sourceKey = toLowerAscii(source), targetKey = toLowerAscii(target);
    Files files(m_);
    const SimFileNode* node = files.find(sourceKey);
    if (!node) return err::kFileNotFound;
    if (node->heldByOther) return err::kSharingViolation;
    if (sourceKey == targetKey) return err::kSuccess;
    if (files.find(targetKey)) return err::kAlreadyExists;
    // The entry and everything below it keep their content under the new name.
    std::vector<std::wstring> keys{sourceKey};
    for (auto it = m_.files.nodes.upper_bound(sourceKey); it != m_.files.nodes.end() && startsWithFolder(it->first, sourceKey); ++it)
        keys.push_back(it->first);
    for (const auto& key : keys) {
        SimFileNode moved = std::move(m_.files.nodes[key]);
        m_.files.nodes.erase(key);
        moved.path = target + moved.path.substr(source.size());
        m_.files.nodes[toLowerAscii(moved.path)] = std::move(moved);
    }
    return err::kSuccess;
}

Win32Error SimOpenFolder::deleteEntry(std::wstring_view name) {
    std::lock_guard lock(m_.mutex);
    Self self;
    if (auto e = enter(L"SetFileInformationByHandle", self, name)) return e;
    Files files(m_);
    const std::wstring key = toLowerAscii(childOf(self.path, name));
    const SimFileNode* child = files.find(key);
    if (!child) return err::kFileNotFound;
    if (child->heldByOther) return err::kSharingViolation;
    if (child->readOnly) return err::kAccessDenied;
    const auto next = m_.files.nodes.upper_bound(key);
    if (child->directory && next != m_.files.nodes.end() && startsWithFolder(next->first, key)) return err::kDirNotEmpty;
    const std::wstring path = child->path;
    m_.files.nodes.erase(key);
    files.noteDriverFile(path, false);
    return err::kSuccess;
}

Result<bool> SimOpenFolder::onlyAdministratorsCanWrite() {
    std::lock_guard lock(m_.mutex);
    Self self;
    if (auto e = enter(L"GetKernelObjectSecurity", self)) return Result<bool>::failure(e);
    return Result<bool>::success(self.adminOnly);
}

}  // namespace pos::sim
