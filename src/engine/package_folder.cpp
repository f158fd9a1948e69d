#include "engine/package_folder.h"

#include "base/text.h"

namespace pos {
namespace {

std::wstring trimmed(std::wstring_view path) {
    std::wstring p(path);
    for (auto& c : p)
        if (c == L'/') c = L'\\';
    while (!p.empty() && p.back() == L'\\') p.pop_back();
    return p;
}

// Whether the disk keeps a folder's permissions: a probe folder made
// protected beside the level (`name` in `parent`) must read back as one only
// administrators can write. A disk that keeps none (FAT, or the host's disk
// under Wine) shows every folder as open; there a fresh folder is no safer
// than the one found, and moving that aside would only leave one moved
// folder behind per run. A probe left by a run that was cut is deleted
// first (a link there goes itself). Any doubt (the probe cannot be made or
// read) counts as a disk that keeps them.
bool diskKeepsPermissions(OpenFolder& parent, const std::wstring& name) {
    const std::wstring probeName = name + L".probe";
    std::unique_ptr<OpenFolder> probe;
    Win32Error e = parent.createFolder(probeName, FolderProtection::AdministratorsOnly, probe);
    if (e == err::kAlreadyExists && parent.deleteEntry(probeName) == err::kSuccess)
        e = parent.createFolder(probeName, FolderProtection::AdministratorsOnly, probe);
    if (e != err::kSuccess) return true;
    const auto adminOnly = probe->onlyAdministratorsCanWrite();
    probe.reset();  // closed before it is deleted
    (void)parent.deleteEntry(probeName);
    return !adminOnly.ok() || adminOnly.value;
}

// A level above the installer's own folder: made when missing, otherwise
// used as found as long as it is a real folder (and, when asked, one only
// administrators can change).
Win32Error prepareSharedLevel(OpenFolder& parent, const std::wstring& name, SharedLevels shared,
                              std::unique_ptr<OpenFolder>& out) {
    Win32Error e = parent.openFolder(name, out);
    if (e == err::kFileNotFound) {
        e = parent.createFolder(name, FolderProtection::AdministratorsUsersRead, out);
        if (e != err::kAlreadyExists) return e;
        e = parent.openFolder(name, out);  // made by someone else meanwhile: judge it as found
    }
    if (e == err::kDirectoryName) return err::kPathNotFound;
    if (e != err::kSuccess) return e;
    if (shared == SharedLevels::AsFound) return err::kSuccess;
    const auto adminOnly = out->onlyAdministratorsCanWrite();
    if (!adminOnly.ok()) return adminOnly.error;
    if (adminOnly.value || !diskKeepsPermissions(parent, name)) return err::kSuccess;
    return err::kAccessDenied;
}

// Whether the installer's own folder, found at `name`, can be used as it
// is; `out` holds it when so.
Result<bool> usableAsFound(OpenFolder& parent, const std::wstring& name, std::unique_ptr<OpenFolder>& out) {
    const Win32Error e = parent.openFolder(name, out);
    if (e == err::kStoppedOnLink || e == err::kDirectoryName) return Result<bool>::success(false);
    if (e != err::kSuccess) return Result<bool>::failure(e);
    const auto adminOnly = out->onlyAdministratorsCanWrite();
    if (!adminOnly.ok()) return adminOnly;
    if (adminOnly.value || !diskKeepsPermissions(parent, name)) return Result<bool>::success(true);
    out.reset();
    return Result<bool>::success(false);
}

// The installer's own folder: a fresh protected one, whatever was there
// before moved aside.
Win32Error prepareOwnLevel(OpenFolder& parent, Clock& clock, const std::wstring& name, FolderProtection own,
                           PreparedFolder& out) {
    Win32Error e = parent.createFolder(name, own, out.folder);
    if (e == err::kSuccess || e != err::kAlreadyExists) return e;
    const auto usable = usableAsFound(parent, name, out.folder);
    if (!usable.ok()) return usable.error;
    if (usable.value) return err::kSuccess;
    const LocalTime now = clock.localTime();
    for (int attempt = 0;; ++attempt) {
        const std::wstring aside = movedAsideName(name, now, attempt);
        e = parent.renameEntry(name, aside);
        if (e == err::kSuccess) {
            const std::wstring& above = parent.path();
            out.movedAside.push_back(above + (above.back() == L'\\' ? L"" : L"\\") + aside);
            break;
        }
        if (e != err::kAlreadyExists || attempt == 9) return e;
    }
    // Whoever could change the old folder may race to put it back: only a
    // folder made here now is used.
    return parent.createFolder(name, own, out.folder);
}

}  // namespace

std::wstring movedAsideName(std::wstring_view path, const LocalTime& t, int attempt) {
    std::wstring name = trimmed(path) + L".moved-" + zeroPadded(t.year, 4) + zeroPadded(t.month, 2) +
                        zeroPadded(t.day, 2) + L"-" + zeroPadded(t.hour, 2) + zeroPadded(t.minute, 2) +
                        zeroPadded(t.second, 2);
    if (attempt > 0) name += L"-" + std::to_wstring(attempt + 1);
    return name;
}

PreparedFolder prepareProtectedFolder(FileSystem& files, Clock& clock, std::wstring_view base,
                                      std::wstring_view folder, SharedLevels shared, FolderProtection own) {
    PreparedFolder out;
    std::wstring root = trimmed(base);
    const std::wstring target = trimmed(folder);
    out.error = err::kInvalidParameter;
    if (root.empty() || target.size() <= root.size() + 1 || target.compare(0, root.size(), root) != 0 ||
        target[root.size()] != L'\\')
        return out;
    const std::size_t first = root.size() + 1;
    if (root.size() == 2 && root[1] == L':') root += L'\\';  // a drive's root
    std::unique_ptr<OpenFolder> parent;
    out.error = files.openFolder(root, parent);
    if (out.error != err::kSuccess) return out;
    out.error = err::kInvalidParameter;
    std::size_t from = first;
    while (from <= target.size()) {
        std::size_t slash = target.find(L'\\', from);
        if (slash == std::wstring::npos) slash = target.size();
        if (slash == from) return out;  // an empty level ("\\")
        const std::wstring name = target.substr(from, slash - from);
        if (name == L"." || name == L"..") return out;
        if (slash == target.size()) {
            out.error = prepareOwnLevel(*parent, clock, name, own, out);
            if (out.error != err::kSuccess) out.folder.reset();
            out.ready = out.error == err::kSuccess;
            return out;
        }
        std::unique_ptr<OpenFolder> level;
        out.error = prepareSharedLevel(*parent, name, shared, level);
        if (out.error != err::kSuccess) {
            if (out.error == err::kAccessDenied || out.error == err::kStoppedOnLink || out.error == err::kPathNotFound)
                out.refusedLevel = target.substr(0, slash);
            return out;
        }
        parent = std::move(level);
        from = slash + 1;
    }
    return out;
}

}  // namespace pos
