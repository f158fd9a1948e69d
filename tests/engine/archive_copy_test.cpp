// Copying archive files onto the disk: names, failure causes, the
// new file beside the target renamed over it through its handle, and the system directory with WOW64 redirection.
#include "engine/archive_copy.h"

#include "engine_test_support.h"

namespace pos::test {
namespace {

constexpr wchar_t kFolder[] = L"C:\\Windows\\system32\\spool\\DRIVERS\\x64\\";

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

class ArchiveCopyTest : public EngineTest {
protected:
    // Returns the folder-open error unchanged when the folder can't be opened, so a test sees that
    // code and not a copy result; otherwise returns what copyArchiveFile reports.
    Win32Error copy(const std::wstring& path) {
        std::unique_ptr<OpenFolder> folder;
        if (const Win32Error e = machine.platform().fileSystem.openFolder(kFolder, folder)) return e;
        return copyArchiveFile(resources, *folder, path, names, scratch);
    }
    // Nothing is left under a temporary name.
    void expectNoTemporaryFile() {
        // Any path below the folder that contains ".tmp" counts as a leftover temporary file, and
        // the path is printed when the check fails.
        for (const auto& f : sim::simTreeBelow(machine, kFolder)) EXPECT_EQ(f.find(L".tmp"), std::wstring::npos) << f;
    }
    // Collects the file name of each path given to copyArchiveFile across every call in one test,
    // failed calls included.
    std::vector<std::wstring> names;
    // One buffer is reused by every copy in a test; its contents are never checked.
    std::vector<std::uint8_t> scratch;
};

TEST_F(ArchiveCopyTest, CopiesUnderTheFileNameAndListsEveryNameTried) {
    auto files = testpackage::driverPackageFiles();
    EXPECT_EQ(copy(L"driver\\c15\\RX-POS58.pcd"), err::kSuccess);
    EXPECT_EQ(copy(L"driver\\c15\\missing.dll"), err::kFileNotFound);
    EXPECT_EQ(copy(L"driver\\c15\\Driver64\\PAGEPOS58LABELUNI_TY.dll"), err::kSuccess);
    // The list holds "missing.dll" even though that copy failed, so a name is recorded before its
    // entry is looked up. Only the part after the last backslash is kept.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"RX-POS58.pcd", L"missing.dll", L"PAGEPOS58LABELUNI_TY.dll"}));
    // The folder constant ends in a backslash, so a file name is appended directly to build the
    // target path.
    EXPECT_EQ(sim::simFileContent(machine, std::wstring(kFolder) + L"RX-POS58.pcd"), bytesOf(files["driver/c15/RX-POS58.pcd"]));
    // The simulated spooler sees what landed in its driver directory.
    const auto& x64 = machine.spooler.environments[1];
    // The simulated spooler keys its file list by the lower-case name, so the DLL is counted under
    // its lowered spelling.
    EXPECT_EQ(x64.files.count(L"pagepos58labeluni_ty.dll"), 1u);
    EXPECT_EQ(x64.files.count(L"missing.dll"), 0u);
    expectNoTemporaryFile();
}

TEST_F(ArchiveCopyTest, EachFailureNamesItsOwnCause) {
    auto files = testpackage::driverPackageFiles();
    // One byte over kMaxArchiveFileSize must fail while exactly kMaxArchiveFileSize passes, so the
    // limit is inclusive.
    files["driver/c15/big.dll"] = std::string(kMaxArchiveFileSize + 1, 'x');
    files["driver/c15/limit.dll"] = std::string(kMaxArchiveFileSize, 'x');
    // An empty entry is refused with kInvalidData rather than written as an empty file.
    files["driver/c15/empty.dll"] = "";
    setPackage(files);
    struct Case {
        const wchar_t* path;
        Win32Error error;
    };
    const Case cases[] = {
        {L"driver\\c15\\RX-POS58.pcd", err::kSuccess},
        {L"driver\\c15\\limit.dll", err::kSuccess},
        {L"driver\\c15\\big.dll", 223},
        {L"driver\\c15\\empty.dll", err::kInvalidData},
        {L"driver\\c15\\RXPOS58.inf", err::kFileNotFound},
        {L"no-backslash.dll", err::kInvalidParameter},
    };
    // The cases run in order on one names list, so the last name comes from RXPOS58.inf and the
    // path with no backslash added nothing after it.
    for (const auto& c : cases) EXPECT_EQ(copy(c.path), c.error) << c.path;
    // A path without a folder adds no name.
    EXPECT_EQ(names.back(), L"RXPOS58.inf");
    EXPECT_FALSE(sim::simFileContent(machine, std::wstring(kFolder) + L"big.dll"));

    // With no archive loaded at all, the copy reports kFileNotFound, the same as a missing entry.
    tk::ResourceManager noArchive;
    std::unique_ptr<OpenFolder> folder;
    ASSERT_EQ(machine.platform().fileSystem.openFolder(kFolder, folder), err::kSuccess);
    EXPECT_EQ(copyArchiveFile(noArchive, *folder, L"driver\\c15\\RX-POS58.pcd", names, scratch), err::kFileNotFound);
}

TEST_F(ArchiveCopyTest, AFailedCopyLeavesTheEarlierFileWhole) {
    const std::wstring target = std::wstring(kFolder) + L"RX-POS58.pcd";
    const auto good = bytesOf("the good file");
    // Creating the new file, writing it and renaming it over the target are each failed in turn.
    // In every case the target keeps its earlier bytes and no temporary file is left.
    for (const wchar_t* op : {L"WriteFile", L"NtCreateFile", L"SetFileInformationByHandle"}) {
        sim::addSimFile(machine, target, good);
        machine.faults.add(sim::FaultRule{op, L"", 112, 1, 0});  // disk full
        EXPECT_EQ(copy(L"driver\\c15\\RX-POS58.pcd"), 112u) << op;
        EXPECT_EQ(sim::simFileContent(machine, target), good) << op;
        expectNoTemporaryFile();
    }
    // A file the system refuses to replace stays as it was too.
    sim::addSimFile(machine, target, good, true);
    EXPECT_EQ(copy(L"driver\\c15\\RX-POS58.pcd"), err::kAccessDenied);
    EXPECT_EQ(sim::simFileContent(machine, target), good);
    expectNoTemporaryFile();
}

// Redirection is suspended around the copy, so the file lands in the real system32 and not in
// SysWOW64.
TEST_F(ArchiveCopyTest, SystemDirectoryCopyBypassesRedirectionAndRestoresIt) {
    FileSystem& fs = machine.platform().fileSystem;
    EXPECT_EQ(copyArchiveFileToSystemDir(resources, fs, L"driver\\c15\\RX-POS58.pcd"), err::kSuccess);
    EXPECT_TRUE(sim::simFileContent(machine, L"C:\\Windows\\system32\\RX-POS58.pcd"));
    EXPECT_FALSE(sim::simFileContent(machine, L"C:\\Windows\\SysWOW64\\RX-POS58.pcd"));
    // Failing paths restore it as well: missing entry, failed write, no system directory.
    EXPECT_EQ(copyArchiveFileToSystemDir(resources, fs, L"driver\\c15\\AMD64\\"), err::kFileNotFound);
    machine.faults.add(sim::FaultRule{L"WriteFile", L"", 112, 1, 0});
    EXPECT_EQ(copyArchiveFileToSystemDir(resources, fs, L"driver\\c15\\RX-POS58.hlp"), 112u);
    machine.faults.add(sim::FaultRule{L"GetSystemDirectoryW", L"", 8, 1, 0});
    EXPECT_EQ(copyArchiveFileToSystemDir(resources, fs, L"driver\\c15\\RX-POS58.hlp"), 8u);
    // Four calls give four suspensions and four restores, the GetSystemDirectoryW failure
    // included. Each call therefore pairs one suspension with one restore, whatever its outcome.
    EXPECT_EQ(machine.files.redirectionSuspensions, 4);
    EXPECT_EQ(machine.files.redirectionRestores, 4);
    EXPECT_TRUE(machine.files.redirectionOff.empty());
    // With redirection back on, system32 means SysWOW64 for this 32-bit program.
    std::unique_ptr<OpenFolder> system32;
    ASSERT_EQ(fs.openFolder(L"C:\\Windows\\system32", system32), err::kSuccess);
    // Writing through system32 once more and finding the file in SysWOW64 shows that redirection
    // is in force again.
    EXPECT_EQ(writeFileInPlace(*system32, L"after.txt", bytesOf("x")), err::kSuccess);
    EXPECT_TRUE(sim::simFileContent(machine, L"C:\\Windows\\SysWOW64\\after.txt"));
}

// On a 32-bit system redirection is never touched: both counters stay at zero and the file goes
// straight into system32.
TEST_F(ArchiveCopyTest, SystemDirectoryCopyOnA32BitSystem) {
    machine.os.nativeArchitecture = arch::kX86;
    EXPECT_EQ(copyArchiveFileToSystemDir(resources, machine.platform().fileSystem, L"driver\\c15\\RX-POS58.pcd"),
              err::kSuccess);
    EXPECT_TRUE(sim::simFileContent(machine, L"C:\\Windows\\system32\\RX-POS58.pcd"));
    EXPECT_EQ(machine.files.redirectionSuspensions, 0);
    EXPECT_EQ(machine.files.redirectionRestores, 0);
}

}  // namespace
}  // namespace pos::test
