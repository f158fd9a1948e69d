// Deleting a folder tree by handle on the simulated machine: everything
// below goes, links go as links, and a folder swapped for a link at any
// point of the walk never leads it outside the folder it was given.
#include <gtest/gtest.h>

#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_machine.h"
#include "spooler/folder_tree.h"

namespace pos {
namespace {

// Someone else's files, that no walk of C:\pkg may touch.
const std::vector<std::wstring> kOutside{L"C:\\Shop\\", L"C:\\Shop\\prices.db", L"C:\\Shop\\till\\",
                                         L"C:\\Shop\\till\\float.txt"};

void addPackage(sim::SimMachine& m) {
    sim::addSimFile(m, L"C:\\pkg\\a.inf", {'a'});
    sim::addSimFile(m, L"C:\\pkg\\x64\\b.dll", {'b'});
    sim::addSimFile(m, L"C:\\pkg\\x64\\3\\c.dll", {'c'});
    sim::addSimFile(m, L"C:\\Shop\\prices.db", {'p'});
    sim::addSimFile(m, L"C:\\Shop\\till\\float.txt", {'f'});
}

std::vector<std::wstring> outside(sim::SimMachine& m) {
    std::vector<std::wstring> all = sim::simTreeBelow(m, L"C:\\Shop");
    all.insert(all.begin(), L"C:\\Shop\\");
    return all;
}

TEST(FolderTreeTest, DeletesEverythingBelowAndTheFolder) {
    sim::SimMachine m;
    addPackage(m);
    deleteFolderTree(m.platform().fileSystem, L"C:\\pkg\\");
    EXPECT_FALSE(sim::simFolderExists(m, L"C:\\pkg"));
    EXPECT_EQ(outside(m), kOutside);
    EXPECT_TRUE(m.handles.stillOpen().empty());
}

TEST(FolderTreeTest, LinksAreRemovedButNeverFollowed) {
    sim::SimMachine m;
    addPackage(m);
    sim::addSimSwap(m, sim::SimSwap{L"CreateFileW", 0, L"C:\\pkg\\junction", {}, L"C:\\Shop", {}});
    sim::addSimSwap(m, sim::SimSwap{L"CreateFileW", 0, L"C:\\pkg\\x64\\hard.db", {}, {}, L"C:\\Shop\\prices.db"});
    deleteFolderTree(m.platform().fileSystem, L"C:\\pkg");
    EXPECT_FALSE(sim::simFolderExists(m, L"C:\\pkg"));
    EXPECT_EQ(outside(m), kOutside);
    // The folder itself given as a link: only the link goes.
    sim::addSimSwap(m, sim::SimSwap{L"CreateFileW", 0, L"C:\\link", {}, L"C:\\Shop", {}});
    deleteFolderTree(m.platform().fileSystem, L"C:\\link");
    EXPECT_FALSE(m.platform().fileSystem.attributes(L"C:\\link").ok());
    EXPECT_EQ(outside(m), kOutside);
}

TEST(FolderTreeTest, AFolderSwappedForALinkAtAnyPointOfTheWalkLeadsNowhere) {
    // Before the root is opened, between the listing and the opening of a
    // subfolder, between opening and listing it, and before each delete.
    struct Case {
        const wchar_t* operation;
        int skip;
        const wchar_t* path;
    };
    const Case cases[] = {
        {L"CreateFileW", 0, L"C:\\pkg"},
        {L"NtOpenFile", 0, L"C:\\pkg\\x64"},
        {L"NtOpenFile", 1, L"C:\\pkg\\x64\\3"},
        {L"GetFileInformationByHandleEx", 1, L"C:\\pkg\\x64"},
        {L"GetFileInformationByHandleEx", 2, L"C:\\pkg\\x64\\3"},
        {L"SetFileInformationByHandle", 0, L"C:\\pkg\\x64\\3"},
        {L"SetFileInformationByHandle", 1, L"C:\\pkg\\x64"},
        {L"SetFileInformationByHandle", 3, L"C:\\pkg\\x64"},
        {L"SetFileInformationByHandle", 5, L"C:\\pkg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.operation) + L" " + std::to_wstring(c.skip) + L" " + c.path);
        sim::SimMachine m;
        addPackage(m);
        sim::addSimSwap(m, sim::SimSwap{c.operation, c.skip, c.path, {}, L"C:\\Shop", {}});
        deleteFolderTree(m.platform().fileSystem, L"C:\\pkg");
        EXPECT_EQ(outside(m), kOutside);
        EXPECT_TRUE(m.handles.stillOpen().empty());
        EXPECT_TRUE(m.files.swaps.empty());  // the swap did happen
    }
}

TEST(FolderTreeTest, LongPathsAndFilesInUse) {
    sim::SimMachine m;
    std::wstring path = L"C:\\deep";
    while (path.size() < 2000) {
        path += L"\\a_rather_long_folder_name";
        sim::addSimFile(m, path + L"\\f.bin", {'x'});
    }
    sim::addSimFile(m, L"C:\\deep\\a_rather_long_folder_name\\f.bin", {'x'}, true);  // read-only
    deleteFolderTree(m.platform().fileSystem, L"C:\\deep");
    // Everything that could go went; the file that could not keeps its folders.
    EXPECT_EQ(sim::simTreeBelow(m, L"C:\\deep"),
              (std::vector<std::wstring>{L"C:\\deep\\a_rather_long_folder_name\\",
                                         L"C:\\deep\\a_rather_long_folder_name\\f.bin"}));
    // A folder that does not exist changes nothing.
    deleteFolderTree(m.platform().fileSystem, L"C:\\missing");
    EXPECT_TRUE(sim::simFolderExists(m, L"C:\\deep"));
}

}  // namespace
}  // namespace pos
