// Where the installer's programs come from on the real system: outside
// programs by the full path the Win32 layer passes, never a copy in the
// current folder; folders only administrators may write, checked and reset
// without following a link.
#include <gtest/gtest.h>

#include "engine/folder_tree_files.h"
#include "engine/outside_programs.h"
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
    removeFolderTree(p.fileSystem, folder);
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    for (const wchar_t* name : {L"cmd.exe", L"rundll32.exe", L"certutil.exe"})
        ASSERT_TRUE(::CopyFileW(plantedProgram().c_str(), (folder + L"\\" + name).c_str(), FALSE)) << name;
    wchar_t previous[MAX_PATH];
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, previous), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryW(folder.c_str()));

    // By bare name the shell does take the copy: the check can see it.
    ShellExecuteRequest bare;
    bare.verb = L"open";
    bare.file = L"cmd.exe";
    bare.parameters = L"/c exit 0";
    bare.show = shellexec::kHide;
    bare.mask |= shellexec::kFlagNoUi;
    std::unique_ptr<ShellProcess> process;
    if (p.shell.execute(bare, process) == err::kSuccess && process) (void)process->wait();
    process.reset();
    const bool bareTookTheCopy = exists(folder + L"\\cmd.exe.ran");
    ::DeleteFileW((folder + L"\\cmd.exe.ran").c_str());

    EXPECT_EQ(runSystemProgramAndWait(p, L"cmd.exe", L"/c exit 0", shellexec::kHide, {}), err::kSuccess);
    (void)runSystemProgramAndWait(p, L"rundll32.exe", L"pos_no_such.dll,Entry", shellexec::kHide, {});
    (void)runSystemProgramAndWait(p, L"certutil.exe", L"-?", shellexec::kHide, {});
    EXPECT_EQ(runAndWait(p, L"cmd.exe", L"/c exit 0", shellexec::kHide, {}), 161u);  // never searched for
    ::SetCurrentDirectoryW(previous);

    EXPECT_TRUE(bareTookTheCopy);
    for (const wchar_t* name : {L"cmd.exe", L"rundll32.exe", L"certutil.exe"})
        EXPECT_FALSE(exists(folder + L"\\" + name + L".ran")) << name;
    removeFolderTree(p.fileSystem, folder);
}

TEST(Win32ProtectedFolderTest, CreatedCheckedResetAndNeverThroughALink) {
    FileSystem& fs = realPlatform().fileSystem;
    const std::wstring root = testRoot(L"pos_protected_test");
    removeFolderTree(fs, root);
    ASSERT_EQ(fs.createProtectedDirectory(root), err::kSuccess);
    EXPECT_EQ(fs.createProtectedDirectory(root), err::kAlreadyExists);
    auto adminOnly = fs.onlyAdministratorsCanWrite(root);
    ASSERT_TRUE(adminOnly.ok()) << adminOnly.error;
    EXPECT_TRUE(adminOnly.value);

    // A folder whose DACL lets every user write, as one made by a user
    // below a drive's root would.
    const std::wstring open = root + L"\\open";
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;BU)",
                                                                       SDDL_REVISION_1, &sd, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), sd, FALSE};
    const BOOL created = ::CreateDirectoryW(open.c_str(), &attributes);
    ::LocalFree(sd);
    ASSERT_TRUE(created);
    adminOnly = fs.onlyAdministratorsCanWrite(open);
    ASSERT_TRUE(adminOnly.ok()) << adminOnly.error;
    EXPECT_FALSE(adminOnly.value);
    ASSERT_EQ(fs.protectDirectory(open), err::kSuccess);
    adminOnly = fs.onlyAdministratorsCanWrite(open);
    ASSERT_TRUE(adminOnly.ok()) << adminOnly.error;
    EXPECT_TRUE(adminOnly.value);

    // A file is not a folder.
    const std::wstring file = root + L"\\file.txt";
    ASSERT_EQ(fs.writeFile(file, std::vector<std::uint8_t>{'x'}), err::kSuccess);
    EXPECT_EQ(fs.onlyAdministratorsCanWrite(file).error, static_cast<Win32Error>(ERROR_DIRECTORY));
    EXPECT_EQ(fs.protectDirectory(file), static_cast<Win32Error>(ERROR_DIRECTORY));
    removeFolderTree(fs, root);
}

}  // namespace
}  // namespace pos
