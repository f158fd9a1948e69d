// The folder that tools run from with administrator rights: whatever was at
// its path before, afterwards only administrators can write each level,
// nothing that others left inside the innermost level remains, and a link
// is replaced rather than followed.
#include <gtest/gtest.h>

#include "engine/package_folder.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_machine.h"

namespace pos::test {
namespace {

constexpr wchar_t kBase[] = L"C:\\Program Files";
constexpr wchar_t kParent[] = L"C:\\Program Files\\Corvalen";
constexpr wchar_t kFolder[] = L"C:\\Program Files\\Corvalen\\TSPLDriver";

struct Before {
    const char* what;
    bool parentUserWritable;
    bool folderExists;
    bool folderUserWritable;
    bool folderIsLink;
    std::vector<std::wstring> resets;
    bool plantedFileRemains;  // a file someone left in the folder
};

TEST(PackageFolderTest, EveryLevelEndsWritableByAdministratorsOnly) {
    const std::wstring parent(kParent), folder(kFolder);
    const Before cases[] = {
        {"nothing there", false, false, false, false, {}, false},
        {"an administrators' folder is used as it is", false, true, false, false, {}, true},
        {"a folder users could write is reset and emptied", false, true, true, false, {folder}, false},
        {"a parent users could write is reset, not emptied", true, false, false, false, {parent}, false},
        {"a link is replaced by a folder", false, true, false, true, {folder}, false},
    };
    for (const Before& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimMachine machine;
        FileSystem& files = machine.platform().fileSystem;
        if (c.parentUserWritable) sim::setSimFolderSecurity(machine, parent, false, false);
        if (c.folderExists) {
            sim::setSimFolderSecurity(machine, folder, !c.folderUserWritable, c.folderIsLink);
            if (!c.folderIsLink) sim::addSimFile(machine, folder + L"\\devcon64.exe", {'M', 'Z'});
        }
        sim::addSimFile(machine, parent + L"\\readme.txt", {'x'});  // someone else's, beside the folder

        const PreparedFolder prepared = prepareProtectedFolder(files, kBase, folder + L"\\");
        EXPECT_TRUE(prepared.ready);
        EXPECT_EQ(prepared.resetFolders, c.resets);
        EXPECT_EQ(sim::simFolderAdminOnly(machine, parent), true);
        EXPECT_EQ(sim::simFolderAdminOnly(machine, folder), true);
        EXPECT_EQ(files.attributes(folder).value, fileattr::kDirectory);
        EXPECT_EQ(sim::simFileContent(machine, folder + L"\\devcon64.exe").has_value(), c.plantedFileRemains);
        EXPECT_TRUE(sim::simFileContent(machine, parent + L"\\readme.txt"));
        // What is created inside inherits the protection.
        ASSERT_EQ(files.createDirectory(folder + L"\\AMD64"), err::kSuccess);
        EXPECT_EQ(sim::simFolderAdminOnly(machine, folder + L"\\AMD64"), true);
    }
}

TEST(PackageFolderTest, FailsWhenALevelCannotBeMadeSafe) {
    const std::wstring folder(kFolder);
    struct Case {
        const char* what;
        sim::FaultRule fault;
        bool fileAtFolder;
    };
    const Case cases[] = {
        {"a file where the folder goes", {}, true},
        {"permissions that can't be reset", {L"SetKernelObjectSecurity", L"", 5, -1, 0}, false},
        {"permissions that can't be read", {L"GetKernelObjectSecurity", L"", 5, -1, 0}, false},
        {"a level that can't be created", {L"CreateDirectoryW", kParent, 5, -1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimMachine machine;
        if (c.fileAtFolder) {
            sim::addSimFile(machine, folder, {'x'});
        } else if (c.fault.operation != L"CreateDirectoryW") {
            sim::setSimFolderSecurity(machine, folder, false, false);
        }
        if (!c.fault.operation.empty()) machine.faults.add(c.fault);
        EXPECT_FALSE(prepareProtectedFolder(machine.platform().fileSystem, kBase, folder).ready);
    }
    // A path that is not below the base, or steps out of it.
    sim::SimMachine machine;
    EXPECT_FALSE(prepareProtectedFolder(machine.platform().fileSystem, kBase, L"C:\\Corvalen\\TSPLDriver").ready);
    EXPECT_FALSE(prepareProtectedFolder(machine.platform().fileSystem, kBase, L"C:\\Program Files\\..\\x").ready);
    EXPECT_FALSE(sim::simFolderExists(machine, L"C:\\x"));
}

TEST(PackageFolderTest, TheDriveRootFallbackIsProtectedToo) {
    // Below a drive's root a folder made the ordinary way is one that users
    // may write; the prepared one is not.
    sim::SimMachine machine;
    FileSystem& files = machine.platform().fileSystem;
    ASSERT_EQ(files.createDirectory(L"C:\\Other"), err::kSuccess);
    EXPECT_EQ(sim::simFolderAdminOnly(machine, L"C:\\Other"), false);
    EXPECT_TRUE(prepareProtectedFolder(files, L"C:", L"C:\\Corvalen\\TSPLDriver\\").ready);
    EXPECT_EQ(sim::simFolderAdminOnly(machine, L"C:\\Corvalen"), true);
    EXPECT_EQ(sim::simFolderAdminOnly(machine, L"C:\\Corvalen\\TSPLDriver"), true);
}

}  // namespace
}  // namespace pos::test
