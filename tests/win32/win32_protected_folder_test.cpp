// Where the installer's programs come from on the real system: outside
// programs by the full path the Win32 layer passes, never a copy in the
// current folder; folders only administrators may write, checked and reset
// without following a link.
#include <gtest/gtest.h>

#include "spooler/folder_tree.h"
#include "engine/outside_programs.h"
#include "platform/win32/win32_folder_security.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_api.h"

#include <sddl.h>

namespace pos {
namespace {

Platform& realPlatform() {
    static win32::Win32Platform platform;
    return platform.platform();
}

std::wstring testRoot(const wchar_t* name) {
    const auto system = realPlatform().fileSystem.systemDirectory();
    EXPECT_TRUE(system.ok());
    return system.value.substr(0, 2) + L"\\" + name;
}

bool exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The planted program is built beside the test program.
std::wstring plantedProgram() {
    wchar_t self[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, n);
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"planted_program.exe";
}

TEST(Win32OutsideProgramsTest, ACopyInTheCurrentFolderIsNeverStarted) {
    Platform& p = realPlatform();
    const std::wstring folder = testRoot(L"pos_planted_programs");
    deleteFolderTree(p.fileSystem, folder);
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));  // the test's own set-up, by path
    for (const wchar_t* name : {L"cmd.exe", L"rundll32.exe", L"certutil.exe"})
        ASSERT_TRUE(::CopyFileW(plantedProgram().c_str(), (folder + L"\\" + name).c_str(), FALSE)) << name;
    wchar_t previous[MAX_PATH];
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, previous), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryW(folder.c_str()));

    // Windows' shell takes a bare name from the current folder first; Wine's
    // takes its own system programs whatever the folder holds, so there the
    // check rests on the full path and folder the host tests see passed.
    FileSystem& files = p.fileSystem;
    EXPECT_EQ(runSystemProgramAndWait(files, p.shell, L"cmd.exe", L"/c exit 0", shellexec::kHide, {}).error, err::kSuccess);
    (void)runSystemProgramAndWait(files, p.shell, L"rundll32.exe", L"pos_no_such.dll,Entry", shellexec::kHide, {});
    (void)runSystemProgramAndWait(files, p.shell, L"certutil.exe", L"-?", shellexec::kHide, {});
    EXPECT_EQ(runAndWait(files, p.shell, L"cmd.exe", L"/c exit 0", shellexec::kHide, {}).error, 161u);  // never searched for
    ::SetCurrentDirectoryW(previous);

    for (const wchar_t* name : {L"cmd.exe", L"rundll32.exe", L"certutil.exe"})
        EXPECT_FALSE(exists(folder + L"\\" + name + L".ran")) << name;
    deleteFolderTree(p.fileSystem, folder);
}

// The judgement of a descriptor: Wine keeps no DACL on its files (a folder
// reads back with a DACL made from its Unix permissions whatever was set),
// so the descriptors are judged here as the system would hand them back.
TEST(Win32ProtectedFolderTest, OnlyAdministratorsAndSystemMayWrite) {
    const struct {
        const wchar_t* sddl;
        bool adminOnly;
    } cases[] = {
        {win32::kProtectedFolder, true},
        {L"O:SYD:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FR;;;WD)", true},
        {L"O:BAD:P(A;OICIIO;FA;;;CO)(A;;FA;;;BA)", true},        // for what is created inside only
        {L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;BU)", false},     // users may write
        {L"O:BAD:(A;;0x4;;;AU)", false},                          // may add folders
        {L"O:BAD:(A;;WD;;;WD)", false},                           // may change the permissions
        {L"O:BUD:P(A;OICI;FA;;;BA)", false},                      // users own it
        {L"O:BA", false},                                         // no DACL: everyone may do everything
    };
    for (const auto& c : cases) {
        PSECURITY_DESCRIPTOR sd = nullptr;
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(c.sddl, SDDL_REVISION_1, &sd, nullptr));
        const Result<bool> judged = win32::onlyAdministratorsWrite(sd);
        ::LocalFree(sd);
        ASSERT_TRUE(judged.ok()) << judged.error;
        EXPECT_EQ(judged.value, c.adminOnly) << c.sddl;
    }
}

TEST(Win32ProtectedFolderTest, FoldersAreCreatedAndJudgedNeverAFile) {
    FileSystem& fs = realPlatform().fileSystem;
    const std::wstring root = testRoot(L"pos_protected_test");
    deleteFolderTree(fs, root);
    std::unique_ptr<OpenFolder> drive, folder, again, file, none;
    ASSERT_EQ(fs.openFolder(root.substr(0, 3), drive), err::kSuccess);
    ASSERT_EQ(drive->createFolder(L"pos_protected_test", FolderProtection::AdministratorsOnly, folder), err::kSuccess);
    EXPECT_EQ(drive->createFolder(L"pos_protected_test", FolderProtection::AdministratorsUsersRead, again),
              err::kAlreadyExists);
    EXPECT_TRUE(folder->onlyAdministratorsCanWrite().ok());
    EXPECT_EQ(openFolderPath(fs, root + L"\\missing\\x", MissingLevels::Fail, none), err::kFileNotFound);

    ASSERT_EQ(writeFileInPlace(*folder, L"file.txt", std::vector<std::uint8_t>{'x'}), err::kSuccess);
    EXPECT_EQ(folder->openFolder(L"file.txt", file), static_cast<Win32Error>(ERROR_DIRECTORY));
    EXPECT_EQ(fs.openFolder(root + L"\\file.txt", file), static_cast<Win32Error>(ERROR_DIRECTORY));
    EXPECT_EQ(folder->openFolder(L"none", none), err::kFileNotFound);
    folder.reset();
    deleteFolderTree(fs, root);
    EXPECT_FALSE(exists(root));
}

}  // namespace
}  // namespace pos
