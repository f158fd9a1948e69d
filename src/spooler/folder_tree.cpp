#include "spooler/folder_tree.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pos {
namespace {

// One open folder of the walk, its entries and how far they were taken.
struct Level {
    std::unique_ptr<OpenFolder> folder;
    std::wstring name;  // in the level above
    std::vector<FileEntry> entries;
    std::size_t next = 0;
};

Level opened(std::unique_ptr<OpenFolder> folder, std::wstring name) {
    Level level{std::move(folder), std::move(name), {}, 0};
    auto entries = level.folder->list();
    if (entries.ok()) level.entries = std::move(entries.value);
    return level;
}

}  // namespace

void deleteFolderTree(OpenFolder& parent, std::wstring_view name) noexcept {
    try {
        std::unique_ptr<OpenFolder> top;
        const Win32Error e = parent.openFolder(name, top);
        if (e == err::kStoppedOnLink) {
            (void)parent.deleteEntry(name);  // the link itself, never what it leads to
            return;
        }
        if (e != err::kSuccess || !top) return;
        // Depth-first without recursion, so a deep tree cannot exhaust the
        // stack: a folder is deleted once everything below it was visited.
        std::vector<Level> stack;
        stack.push_back(opened(std::move(top), std::wstring(name)));
        while (!stack.empty()) {
            Level& level = stack.back();
            if (level.next == level.entries.size()) {
                const std::wstring levelName = std::move(level.name);
                stack.pop_back();  // its handle closes before it is deleted
                (void)(stack.empty() ? parent : *stack.back().folder).deleteEntry(levelName);
                continue;
            }
            const FileEntry entry = level.entries[level.next++];
            if (entry.name.empty() || entry.name == L"." || entry.name == L"..") continue;
            if (entry.directory && !entry.link) {
                std::unique_ptr<OpenFolder> child;
                const Win32Error opening = level.folder->openFolder(entry.name, child);
                if (opening == err::kSuccess && child) {
                    stack.push_back(opened(std::move(child), entry.name));
                    continue;
                }
                // A folder made a link since it was listed: the link goes.
                if (opening != err::kStoppedOnLink) continue;
            }
            (void)level.folder->deleteEntry(entry.name);
        }
    } catch (...) {
        // Out of memory while walking: leave what remains.
    }
}

void deleteFolderTree(FileSystem& files, std::wstring_view folder) noexcept {
    try {
        std::wstring root(folder);
        for (auto& c : root)
            if (c == L'/') c = L'\\';
        while (root.size() > 3 && root.back() == L'\\') root.pop_back();
        const FolderAndName where = splitFolderAndName(root);
        if (where.folder.empty() || where.name.empty()) return;
        // The folder above, opened and checked by its final path: the walk
        // starts from its handle.
        std::unique_ptr<OpenFolder> parent;
        if (files.openFolder(where.folder, parent) != err::kSuccess || !parent) return;
        deleteFolderTree(*parent, where.name);
    } catch (...) {
    }
}

}  // namespace pos
