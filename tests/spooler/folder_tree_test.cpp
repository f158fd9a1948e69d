#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "spooler/folder_tree.h"

namespace pos {
namespace {

// A file tree in memory: folders, files and links (a link points at a
// folder elsewhere; listing a link lists its target).
class MemoryTree final : public FolderTreeAccess {
public:
    std::set<std::wstring> folders, files;
    std::map<std::wstring, std::wstring> links;  // link path -> target folder
    std::set<std::wstring> locked;               // files that can't be deleted

    bool isLink(std::wstring_view path) override { return links.count(std::wstring(path)) != 0; }
    Result<std::vector<FolderEntry>> list(std::wstring_view folder) override {
        std::wstring f(folder);
        if (auto l = links.find(f); l != links.end()) f = l->second;
        if (!folders.count(f)) return Result<std::vector<FolderEntry>>::failure(3);
        std::vector<FolderEntry> out{{L".", true, false}, {L"..", true, false}};
        const std::wstring prefix = f + L"\\";
        auto child = [&](const std::wstring& p) {
            return p.rfind(prefix, 0) == 0 && p.find(L'\\', prefix.size()) == std::wstring::npos;
        };
        for (const auto& d : folders)
            if (child(d)) out.push_back({d.substr(prefix.size()), true, false});
        for (const auto& file : files)
            if (child(file)) out.push_back({file.substr(prefix.size()), false, false});
        for (const auto& [link, target] : links)
            if (child(link)) out.push_back({link.substr(prefix.size()), true, true});
        return Result<std::vector<FolderEntry>>::success(out);
    }
    Win32Error deleteFile(std::wstring_view path) override {
        if (locked.count(std::wstring(path))) return 32;
        return files.erase(std::wstring(path)) ? 0 : 2;
    }
    Win32Error removeDirectory(std::wstring_view path) override {
        const std::wstring p(path);
        if (links.erase(p)) return 0;
        for (const auto& f : files)
            if (f.rfind(p + L"\\", 0) == 0) return 145;
        for (const auto& d : folders)
            if (d.rfind(p + L"\\", 0) == 0) return 145;
        return folders.erase(p) ? 0 : 2;
    }
};

TEST(FolderTreeTest, DeletesEverythingBelowAndTheFolder) {
    MemoryTree t;
    t.folders = {L"C:\\pkg", L"C:\\pkg\\x64", L"C:\\pkg\\x64\\3", L"C:\\other"};
    t.files = {L"C:\\pkg\\a.inf", L"C:\\pkg\\x64\\b.dll", L"C:\\pkg\\x64\\3\\c.dll", L"C:\\other\\keep.txt"};
    deleteFolderTree(t, L"C:\\pkg\\");
    EXPECT_THAT(t.folders, ::testing::ElementsAre(L"C:\\other"));
    EXPECT_THAT(t.files, ::testing::ElementsAre(L"C:\\other\\keep.txt"));
}

TEST(FolderTreeTest, LinksAreRemovedButNeverFollowed) {
    MemoryTree t;
    t.folders = {L"C:\\pkg", L"C:\\Windows", L"C:\\Windows\\System32"};
    t.files = {L"C:\\Windows\\System32\\kernel32.dll", L"C:\\pkg\\a.inf"};
    t.links = {{L"C:\\pkg\\junction", L"C:\\Windows"}};
    deleteFolderTree(t, L"C:\\pkg");
    EXPECT_EQ(t.files, (std::set<std::wstring>{L"C:\\Windows\\System32\\kernel32.dll"}));
    EXPECT_TRUE(t.links.empty());
    EXPECT_EQ(t.folders.count(L"C:\\pkg"), 0u);
    // The folder itself given as a link: only the link goes.
    t.links = {{L"C:\\link", L"C:\\Windows"}};
    deleteFolderTree(t, L"C:\\link");
    EXPECT_TRUE(t.links.empty());
    EXPECT_EQ(t.files.size(), 1u);
}

TEST(FolderTreeTest, LongPathsAndFilesInUse) {
    MemoryTree t;
    std::wstring path = L"C:\\deep";
    t.folders.insert(path);
    while (path.size() < 2000) {
        path += L"\\a_rather_long_folder_name";
        t.folders.insert(path);
        t.files.insert(path + L"\\f.bin");
    }
    t.locked.insert(L"C:\\deep\\a_rather_long_folder_name\\f.bin");
    deleteFolderTree(t, L"C:\\deep");
    // Everything that could go went; the locked file keeps its folders.
    EXPECT_EQ(t.files.size(), 1u);
    EXPECT_EQ(t.folders.size(), 2u);
    // A folder that does not exist changes nothing.
    deleteFolderTree(t, L"C:\\missing");
    EXPECT_EQ(t.folders.size(), 2u);
}

}  // namespace
}  // namespace pos
