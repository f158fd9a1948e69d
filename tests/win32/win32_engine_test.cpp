// The install engine's Windows calls, checked where Wine answers like
// Windows: files and folders, the system directory with WOW64 redirection
// off, the shell with a wait, the device installer's list, and staging into
// the native driver directory up to the driver registration.
#include <gtest/gtest.h>

#include "../../tools/testpackage/test_package.h"
#include "platform/error_text.h"
#include "base/text.h"
#include "engine/archive_copy.h"
#include "spooler/folder_tree.h"
#include "engine/outside_programs.h"
#include "engine/printer_records.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_api.h"
#include "spooler/driver_environment.h"
#include "spooler/inventory.h"

namespace pos {
namespace {

// One platform is shared by all tests and built on first use; as a function-local static it lives
// until the program ends, so the reference stays valid.
Platform& realPlatform() {
    static win32::Win32Platform platform;
    return platform.platform();
}

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Keeps only the drive of the system directory, so `C:\Windows\system32` gives
// `C:\pos_engine_test`.
std::wstring tempFolder() {
    FileSystem& fs = realPlatform().fileSystem;
    const auto system = fs.systemDirectory();
    EXPECT_TRUE(system.ok());
    return system.value.substr(0, 2) + L"\\pos_engine_test";
}

TEST(Win32EngineTest, FoldersFilesAndMovingIntoPlace) {
    FileSystem& fs = realPlatform().fileSystem;
    const std::wstring root = tempFolder();
    // Removes anything left under the root first, so the checks start from an empty tree.
    deleteFolderTree(fs, root);
    // A trailing backslash is accepted, and all missing levels are created.
    ASSERT_EQ(createFolderPath(fs, root + L"\\a\\b\\c\\"), 0);
    EXPECT_EQ(createFolderPath(fs, root + L"\\a\\b"), 0);  // existing levels count as created
    std::unique_ptr<OpenFolder> top, a, c, missing;
    ASSERT_EQ(fs.openFolder(root, top), err::kSuccess);
    EXPECT_EQ(top->path(), root);
    // Creating a folder that already exists is an error here, unlike with createFolderPath.
    EXPECT_EQ(top->createFolder(L"a", FolderProtection::Inherited, a), err::kAlreadyExists);
    EXPECT_EQ(fs.openFolder(root + L"\\missing\\x", missing), err::kPathNotFound);
    // With MissingLevels::Fail, every level must already exist.
    ASSERT_EQ(openFolderPath(fs, root + L"\\a\\b\\c", MissingLevels::Fail, c), err::kSuccess);

    // A new file under a unique name, renamed over the old one through its handle.
    const std::wstring file = root + L"\\a\\b\\c\\data.bin";
    ASSERT_EQ(writeFileInPlace(*c, L"data.bin", bytesOf("old")), err::kSuccess);
    {
        std::unique_ptr<NewFile> fresh;
        ASSERT_EQ(c->createNewFile(L"data.bin", fresh), err::kSuccess);
        // The temporary name starts with the target name and a dot.
        EXPECT_EQ(fresh->name().rfind(L"data.bin.", 0), 0u);
        ASSERT_EQ(fresh->write(bytesOf("new content")), err::kSuccess);
        // Without the replace flag the commit refuses to overwrite data.bin, and the new file can
        // still be committed afterwards.
        EXPECT_EQ(fresh->commit(L"data.bin", false), err::kAlreadyExists);
        ASSERT_EQ(fresh->commit(L"data.bin", true), err::kSuccess);
    }
    {
        std::unique_ptr<NewFile> dropped;
        ASSERT_EQ(c->createNewFile(L"data.bin", dropped), err::kSuccess);
        ASSERT_EQ(dropped->write(bytesOf("never kept")), err::kSuccess);
    }  // not committed: deleted through its handle
    const auto read = fs.readFile(file);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value, bytesOf("new content"));
    EXPECT_EQ(fs.readFile(root + L"\\nope.bin").error, err::kFileNotFound);
    const auto listed = c->list();
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(listed.value.size(), 1u);  // no temporary file stays
    EXPECT_EQ(listed.value[0].name, L"data.bin");
    // 11 is the length of "new content".
    EXPECT_EQ(listed.value[0].size, 11u);

    // Appending, read back through the same handle while it is held.
    {
        std::unique_ptr<AppendFile> log;
        ASSERT_EQ(c->openAppendFile(L"run.log", AppendOpen::OpenOrCreate, log), err::kSuccess);
        const std::uint8_t bom[] = {0xEF, 0xBB, 0xBF};
        // The mark is passed with each append, yet it appears only once at the start when read
        // back.
        ASSERT_EQ(log->append(bytesOf("line 1\r\n"), bom), err::kSuccess);
        ASSERT_EQ(log->append(bytesOf("line 2\r\n"), bom), err::kSuccess);
        const auto back = log->readAll();
        ASSERT_TRUE(back.ok()) << back.error;
        EXPECT_EQ(back.value, bytesOf("\xEF\xBB\xBFline 1\r\nline 2\r\n"));
        std::unique_ptr<AppendFile> second;
        // CreateNew fails on an existing file, here while `log` still holds it open.
        EXPECT_EQ(c->openAppendFile(L"run.log", AppendOpen::CreateNew, second), err::kFileExists);
    }
    // Renaming onto an existing entry is refused rather than replacing it.
    EXPECT_EQ(c->renameEntry(L"run.log", L"data.bin"), err::kAlreadyExists);
    ASSERT_EQ(c->renameEntry(L"run.log", L"old.log"), err::kSuccess);
    EXPECT_EQ(fs.attributes(root + L"\\a\\b\\c\\old.log").error, err::kSuccess);
    // A name that climbs out of the folder is refused as invalid, and a file cannot be opened as a
    // folder.
    EXPECT_EQ(c->openFolder(L"..", missing), static_cast<Win32Error>(ERROR_INVALID_NAME));
    EXPECT_EQ(c->openFolder(L"data.bin", missing), static_cast<Win32Error>(ERROR_DIRECTORY));
    // Releases the handle on c so it no longer holds the folder while the tree is listed and
    // deleted.
    c.reset();

    const auto found = fs.findFiles(root + L"\\a\\b\\c\\*.*");
    ASSERT_TRUE(found.ok());
    bool seen = false;
    for (const auto& e : found.value) seen = seen || (e.name == L"data.bin" && !e.directory && e.size == 11);
    EXPECT_TRUE(seen);
    EXPECT_EQ(top->deleteEntry(L"a"), 145u);  // not empty

    // Releases the root handle before the tree is deleted.
    top.reset();
    deleteFolderTree(fs, root);
    EXPECT_NE(fs.attributes(root).error, err::kSuccess);
}

TEST(Win32EngineTest, SystemDirectoryCopyGoesToTheRealSystem32) {
    Platform& p = realPlatform();
    FileSystem& fs = p.fileSystem;
    const auto system = fs.systemDirectory();
    ASSERT_TRUE(system.ok());
    // The last nine characters, `\system32`, are compared ignoring case.
    EXPECT_TRUE(equalsNoCase(system.value.substr(system.value.size() - 9), L"\\system32"));
    const auto programFiles = fs.programFilesFolder();
    ASSERT_TRUE(programFiles.ok());
    EXPECT_FALSE(programFiles.value.empty());

    tk::ResourceManager resources;
    // The archive stores the path with forward slashes, while the copy asks for it with
    // backslashes.
    auto zip = std::make_shared<std::vector<std::uint8_t>>(testpackage::packZip({{"driver/c15/pos_redir_test.tmp", "x"}}));
    ASSERT_TRUE(resources.setResourceZip(*zip, zip));
    ASSERT_EQ(copyArchiveFileToSystemDir(resources, fs, L"driver\\c15\\pos_redir_test.tmp"), err::kSuccess);
    // Cutting those nine characters leaves the Windows folder, for example `C:\Windows`.
    const std::wstring windows = system.value.substr(0, system.value.size() - 9);
    if (p.system.isWow64Process().value_or(false)) {
        // Redirection is back on: system32 now means SysWOW64, where the file is not.
        EXPECT_NE(fs.attributes(system.value + L"\\pos_redir_test.tmp").error, err::kSuccess);
        EXPECT_EQ(fs.attributes(windows + L"\\Sysnative\\pos_redir_test.tmp").error, err::kSuccess);
        // Removes the test file so the system folder is left as it was found.
        EXPECT_TRUE(::DeleteFileW((windows + L"\\Sysnative\\pos_redir_test.tmp").c_str()));
    } else {
        EXPECT_TRUE(::DeleteFileW((system.value + L"\\pos_redir_test.tmp").c_str()));
    }
}

TEST(Win32EngineTest, ShellStartsAndWaitsAndTheDeviceListOpens) {
    Platform& p = realPlatform();
    ShellExecuteRequest request;
    request.verb = L"open";
    request.file = L"cmd.exe";
    // cmd exits with code 3, which exitCode must report unchanged after the wait.
    request.parameters = L"/c exit 3";
    request.show = shellexec::kHide;
    std::unique_ptr<ShellProcess> process;
    ASSERT_EQ(p.shell.execute(request, process), err::kSuccess);
    ASSERT_TRUE(process);
    // Waits up to 60000 ms, one minute.
    EXPECT_EQ(process->wait(60000), err::kSuccess);
    const auto code = process->exitCode();
    ASSERT_TRUE(code.ok());
    EXPECT_EQ(code.value, 3u);
    // Without this flag the shell would show its own "not found" dialog.
    request.mask |= shellexec::kFlagNoUi;
    // The request is reused, so its verb, parameters and hidden window carry over.
    request.file = L"C:\\no\\such\\program.exe";
    EXPECT_NE(p.shell.execute(request, process), err::kSuccess);

    std::unique_ptr<DeviceInfoList> list;
    EXPECT_EQ(p.pnpInstaller.createDeviceInfoList(nullptr, list), err::kSuccess);
    EXPECT_TRUE(list);
}

TEST(Win32EngineTest, StagesIntoTheNativeDriverDirectoryAndRegistersTheDriver) {
    Platform& p = realPlatform();
    const auto directory = getDriverDirectory(p.spooler, p.system);
    ASSERT_TRUE(directory.ok()) << directory.error;
    tk::ResourceManager resources;
    auto zip = std::make_shared<std::vector<std::uint8_t>>(testpackage::packZip(testpackage::driverPackageFiles()));
    ASSERT_TRUE(resources.setResourceZip(*zip, zip));
    // `at(6)` throws if there are fewer than seven sets; the driver is given its own name so it is
    // told apart from the product's drivers.
    ModelDriverSet set = buildModelDriverSets().at(6);
    set.driverName = L"POS Engine Test Driver";
    std::vector<std::wstring> names;
    std::vector<std::uint8_t> scratch;
    std::vector<std::wstring> paths = set.packageFiles;
    // Adds the files for the machine's native processor architecture, matching the native driver
    // directory opened below.
    const auto& arch = architectureFiles(set, p.system.nativeProcessorArchitecture());
    paths.insert(paths.end(), arch.begin(), arch.end());
    std::unique_ptr<OpenFolder> folder;
    ASSERT_EQ(p.fileSystem.openFolder(directory.value, folder), err::kSuccess) << wideToUtf8(directory.value);
    for (const auto& path : paths)
        EXPECT_EQ(copyArchiveFile(resources, *folder, path, names, scratch), err::kSuccess) << wideToUtf8(path);
    // copyArchiveFile collects into `names` here, and four entries are expected for this set.
    EXPECT_EQ(names.size(), 4u);
    const std::wstring environment = nativeDriverEnvironment(p.system);
    const Win32Error e = p.spooler.addPrinterDriver(modelDriverInfo(set, names, environment), spool::kApdCopyAllFiles);
    // The error text is asked for in language 1033, English (United States).
    EXPECT_EQ(e, err::kSuccess) << wideToUtf8(systemErrorText(p.errors, 1033, e));
    if (e == err::kSuccess) {
        // The test driver is deleted again, and the result of that deletion is ignored.
        EXPECT_TRUE(driverExists(p.spooler, p.system, set.driverName));
        (void)p.spooler.deletePrinterDriver(environment, set.driverName);
    }
}

}  // namespace
}  // namespace pos
