// The installer's own folders, that tools run from or the log goes to with
// administrator rights: whatever was at the path before, the folder used is
// one only administrators can write; a folder someone else made is moved
// aside with its content, never emptied; the maker's folder above, which
// other software shares, keeps its content and its permissions.
#include <gtest/gtest.h>

#include "engine/package_folder.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_machine.h"

namespace pos::test {
namespace {

constexpr wchar_t kBase[] = L"C:\\Program Files";
constexpr wchar_t kParent[] = L"C:\\Program Files\\Corvalen";
constexpr wchar_t kFolder[] = L"C:\\Program Files\\Corvalen\\TSPLDriver";
// The simulated clock's local time when a machine starts.
const std::wstring kAside = std::wstring(kFolder) + L".moved-";

struct Before {
    const char* what;
    bool folderExists;
    bool folderUserWritable;
    bool folderIsLink;
    bool fileAtFolder;
    bool movedAside;
};

TEST(PackageFolderTest, TheFolderUsedIsWritableByAdministratorsOnly) {
    const std::wstring parent(kParent), folder(kFolder);
    const Before cases[] = {
        {"nothing there", false, false, false, false, false},
        {"an administrators' folder is used as it is", true, false, false, false, false},
        {"a folder users could write is moved aside", true, true, false, false, true},
        {"a link is moved aside, not followed", true, false, true, false, true},
        {"a file where the folder goes is moved aside", false, false, false, true, true},
    };
    for (const Before& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimMachine machine;
        FileSystem& files = machine.platform().fileSystem;
        sim::addSimFile(machine, L"C:\\Shop\\prices.db", {'p'});
        if (c.folderExists) {
            sim::setSimFolderSecurity(machine, folder, !c.folderUserWritable, c.folderIsLink);
            if (!c.folderIsLink) sim::addSimFile(machine, folder + L"\\devcon64.exe", {'M', 'Z'});
        }
        if (c.fileAtFolder) sim::addSimFile(machine, folder, {'x'});
        sim::addSimFile(machine, parent + L"\\readme.txt", {'x'});  // someone else's, beside the folder

        const PreparedFolder prepared =
            prepareProtectedFolder(files, machine.platform().clock, kBase, folder + L"\\", SharedLevels::AsFound);
        EXPECT_TRUE(prepared.ready);
        EXPECT_EQ(sim::simFolderAdminOnly(machine, folder), true);
        EXPECT_EQ(files.attributes(folder).value, fileattr::kDirectory);
        ASSERT_EQ(prepared.movedAside.size(), c.movedAside ? 1u : 0u);
        if (c.movedAside) {
            const std::wstring& aside = prepared.movedAside[0];
            EXPECT_EQ(aside.rfind(kAside, 0), 0u) << aside;
            // Moved with its content, which is no longer in the folder used.
            EXPECT_EQ(sim::simFileContent(machine, aside + L"\\devcon64.exe").has_value(), c.folderExists && !c.folderIsLink);
            EXPECT_FALSE(sim::simFileContent(machine, folder + L"\\devcon64.exe"));
        } else {
            EXPECT_EQ(sim::simFileContent(machine, folder + L"\\devcon64.exe").has_value(), c.folderExists);
        }
        EXPECT_TRUE(sim::simFileContent(machine, parent + L"\\readme.txt"));
        EXPECT_TRUE(sim::simFileContent(machine, L"C:\\Shop\\prices.db"));
        // What is created inside inherits the protection.
        ASSERT_TRUE(prepared.folder);
        std::unique_ptr<OpenFolder> inside;
        ASSERT_EQ(prepared.folder->createFolder(L"AMD64", FolderProtection::Inherited, inside), err::kSuccess);
        EXPECT_EQ(sim::simFolderAdminOnly(machine, folder + L"\\AMD64"), true);
    }
}

TEST(PackageFolderTest, TheMakersFolderIsNeverEmptiedNorRepermissioned) {
    const std::wstring parent(kParent), folder(kFolder);
    for (const SharedLevels shared : {SharedLevels::AsFound, SharedLevels::AdministratorsOnly}) {
        sim::SimMachine machine;
        sim::setSimFolderSecurity(machine, parent, false, false);
        sim::addSimFile(machine, parent + L"\\OtherTool\\settings.ini", {'s'});
        const PreparedFolder prepared =
            prepareProtectedFolder(machine.platform().fileSystem, machine.platform().clock, kBase, folder, shared);
        // Programs are never run from below a folder others can rename in.
        EXPECT_EQ(prepared.ready, shared == SharedLevels::AsFound);
        if (!prepared.ready) EXPECT_EQ(prepared.error, err::kAccessDenied);
        EXPECT_EQ(sim::simFolderAdminOnly(machine, parent), false);
        EXPECT_TRUE(sim::simFileContent(machine, parent + L"\\OtherTool\\settings.ini"));
        EXPECT_TRUE(prepared.movedAside.empty());
    }
    // A link in the maker's place stops it: nothing is made through it.
    sim::SimMachine machine;
    sim::setSimFolderSecurity(machine, parent, true, true);
    const PreparedFolder prepared = prepareProtectedFolder(machine.platform().fileSystem, machine.platform().clock,
                                                           kBase, folder, SharedLevels::AsFound);
    EXPECT_FALSE(prepared.ready);
    EXPECT_EQ(prepared.error, err::kStoppedOnLink);
}

TEST(PackageFolderTest, FailsClosedWhenTheFolderCannotBeMadeSafe) {
    const std::wstring folder(kFolder);
    struct Case {
        const char* what;
        sim::FaultRule fault;
        Win32Error error;
    };
    const Case cases[] = {
        {"a folder that can't be moved aside", {L"SetFileInformationByHandle", L"", 5, -1, 0}, 5},
        {"permissions that can't be read", {L"GetKernelObjectSecurity", L"", 5, -1, 0}, 5},
        {"a level that can't be created", {L"NtCreateFile", kParent, 5, -1, 0}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimMachine machine;
        if (c.fault.operation != L"NtCreateFile") {
            sim::setSimFolderSecurity(machine, folder, false, false);
            sim::addSimFile(machine, folder + L"\\devcon64.exe", {'M', 'Z'});
        }
        machine.faults.add(c.fault);
        const PreparedFolder prepared = prepareProtectedFolder(machine.platform().fileSystem, machine.platform().clock,
                                                               kBase, folder, SharedLevels::AsFound);
        EXPECT_FALSE(prepared.ready);
        EXPECT_EQ(prepared.error, c.error);
        // Nothing of what was there is lost.
        if (c.fault.operation != L"NtCreateFile")
            EXPECT_TRUE(sim::simFileContent(machine, folder + L"\\devcon64.exe"));
    }
    // A path that is not below the base, or steps out of it.
    sim::SimMachine machine;
    FileSystem& files = machine.platform().fileSystem;
    Clock& clock = machine.platform().clock;
    EXPECT_FALSE(prepareProtectedFolder(files, clock, kBase, L"C:\\Corvalen\\TSPLDriver", SharedLevels::AsFound).ready);
    EXPECT_FALSE(prepareProtectedFolder(files, clock, kBase, L"C:\\Program Files\\..\\x", SharedLevels::AsFound).ready);
    EXPECT_FALSE(sim::simFolderExists(machine, L"C:\\x"));
}

TEST(PackageFolderTest, AFolderPutBackWhileMovedAsideIsNotUsed) {
    // Whoever could change the folder puts a link in its place the moment
    // it was moved aside: the preparation fails rather than use it.
    const std::wstring folder(kFolder);
    sim::SimMachine machine;
    sim::setSimFolderSecurity(machine, folder, false, false);
    sim::addSimFile(machine, L"C:\\Shop\\prices.db", {'p'});
    sim::addSimSwap(machine, sim::SimSwap{L"NtCreateFile", 1, folder, folder, L"C:\\Shop", {}});
    const PreparedFolder prepared = prepareProtectedFolder(machine.platform().fileSystem, machine.platform().clock,
                                                           kBase, folder, SharedLevels::AsFound);
    EXPECT_FALSE(prepared.ready);
    EXPECT_EQ(prepared.error, err::kAlreadyExists);
    EXPECT_TRUE(sim::simFileContent(machine, L"C:\\Shop\\prices.db"));
}

TEST(PackageFolderTest, OnADiskThatKeepsNoPermissionsTheFolderIsUsedAsFound) {
    // Every folder there reads as one users could write, a fresh one too:
    // moving the found folder aside would gain nothing and leave one moved
    // folder per run. A link or a file in its place still goes aside.
    const std::wstring folder(kFolder);
    for (const bool isLink : {false, true}) {
        SCOPED_TRACE(isLink ? "a link" : "a folder");
        sim::SimMachine machine;
        machine.files.keepsPermissions = false;
        sim::setSimFolderSecurity(machine, folder, false, isLink);
        if (!isLink) sim::addSimFile(machine, folder + L"\install.log", {'l'});
        const PreparedFolder prepared = prepareProtectedFolder(machine.platform().fileSystem, machine.platform().clock,
                                                               kBase, folder, SharedLevels::AsFound);
        EXPECT_TRUE(prepared.ready);
        EXPECT_EQ(prepared.movedAside.size(), isLink ? 1u : 0u);
        if (!isLink) EXPECT_TRUE(sim::simFileContent(machine, folder + L"\install.log"));
        EXPECT_FALSE(sim::simFolderExists(machine, folder + L".probe"));
    }
}

TEST(PackageFolderTest, AProbeLeftByACutRunIsCleanedAndTheFolderKept) {
    // A run cut between making its probe folder and deleting it left one
    // (or someone put a link there): the next run deletes it through the
    // folder's handle, the link as a link, and uses its folder as before.
    const std::wstring folder(kFolder);
    for (const bool linkAtProbe : {false, true}) {
        SCOPED_TRACE(linkAtProbe ? "a link at the probe" : "a probe folder");
        sim::SimMachine machine;
        machine.files.keepsPermissions = false;
        sim::setSimFolderSecurity(machine, folder, false, false);  // as every folder there reads
        sim::addSimFile(machine, folder + L"\\install.log", {'l'});
        sim::addSimFile(machine, L"C:\\Shop\\prices.db", {'p'});
        if (linkAtProbe)
            sim::applySimSwapNow(machine, sim::SimSwap{L"", 0, folder + L".probe", {}, L"C:\\Shop", {}});
        else
            sim::addSimFolder(machine, folder + L".probe");
        for (int run = 0; run < 2; ++run) {
            const PreparedFolder prepared = prepareProtectedFolder(machine.platform().fileSystem,
                                                                   machine.platform().clock, kBase, folder,
                                                                   SharedLevels::AsFound);
            EXPECT_TRUE(prepared.ready);
            EXPECT_TRUE(prepared.movedAside.empty());
        }
        EXPECT_EQ(sim::simTreeBelow(machine, kParent),
                  (std::vector<std::wstring>{folder + L"\\", folder + L"\\install.log"}));
        EXPECT_EQ(sim::simTreeBelow(machine, L"C:\\Shop"), std::vector<std::wstring>{L"C:\\Shop\\prices.db"});
    }
}

TEST(PackageFolderTest, TheDriveRootFallbackIsProtectedToo) {
    // Below a drive's root a folder made the ordinary way is one that users
    // may write; the prepared one is not.
    sim::SimMachine machine;
    FileSystem& files = machine.platform().fileSystem;
    std::unique_ptr<OpenFolder> root, other;
    ASSERT_EQ(files.openFolder(L"C:\\", root), err::kSuccess);
    ASSERT_EQ(root->createFolder(L"Other", FolderProtection::Inherited, other), err::kSuccess);
    EXPECT_EQ(sim::simFolderAdminOnly(machine, L"C:\\Other"), false);
    EXPECT_TRUE(prepareProtectedFolder(files, machine.platform().clock, L"C:", L"C:\\Corvalen\\TSPLDriver\\",
                                       SharedLevels::AdministratorsOnly)
                    .ready);
    EXPECT_EQ(sim::simFolderAdminOnly(machine, L"C:\\Corvalen"), true);
    EXPECT_EQ(sim::simFolderAdminOnly(machine, L"C:\\Corvalen\\TSPLDriver"), true);
}

}  // namespace
}  // namespace pos::test
