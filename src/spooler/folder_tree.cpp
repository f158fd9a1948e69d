#include "spooler/folder_tree.h"

#include <utility>

namespace pos {

void deleteFolderTree(FolderTreeAccess& files, std::wstring_view folder) noexcept {
    try {
        std::wstring root(folder);
        while (root.size() > 1 && (root.back() == L'\\' || root.back() == L'/')) root.pop_back();
        if (root.empty()) return;
        if (files.isLink(root)) {
            (void)files.removeDirectory(root);
            return;
        }
        // Depth-first without recursion, so a deep tree cannot exhaust the
        // stack: a folder is removed once everything below it was visited.
        struct Pending {
            std::wstring path;
            bool expanded;
        };
        std::vector<Pending> stack{{root, false}};
        while (!stack.empty()) {
            if (stack.back().expanded) {
                (void)files.removeDirectory(stack.back().path);
                stack.pop_back();
                continue;
            }
            stack.back().expanded = true;
            const std::wstring current = stack.back().path;
            auto entries = files.list(current);
            if (!entries.ok()) continue;
            for (const auto& entry : entries.value) {
                if (entry.name.empty() || entry.name == L"." || entry.name == L"..") continue;
                std::wstring path = current + L"\\" + entry.name;
                if (entry.link) {
                    // Remove the link itself; what it points to stays untouched.
                    (void)(entry.directory ? files.removeDirectory(path) : files.deleteFile(path));
                } else if (entry.directory) {
                    stack.push_back(Pending{std::move(path), false});
                } else {
                    (void)files.deleteFile(path);
                }
            }
        }
    } catch (...) {
        // Out of memory while walking: leave what remains.
    }
}

}  // namespace pos
