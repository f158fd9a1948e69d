// The real spooler, service manager and folder deletion, checked where Wine
// answers like Windows.
#include <gtest/gtest.h>

#include "base/text.h"
#include "platform/win32/system_library.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_service_control.h"
#include "platform/win32/win32_spooler.h"
#include "spooler/folder_tree.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/windows_api.h"
#include "spooler/driver_environment.h"
#include "spooler/inventory.h"

namespace pos {
namespace {

// Compares the tail of text with tail, ignoring case letter by letter; a tail longer than the text
// never matches.
bool endsWithNoCase(const std::wstring& text, const std::wstring& tail) {
    if (text.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (towlower(text[text.size() - tail.size() + i]) != towlower(tail[i])) return false;
    return true;
}

TEST(Win32SpoolerTest, DriverDirectoryFollowsTheEnvironment) {
    win32::Win32Spooler spooler;
    // The environment name picks the driver folder: x64 for Windows x64, w32x86 for Windows NT
    // x86.
    const auto x64 = spooler.printerDriverDirectory(L"Windows x64");
    ASSERT_TRUE(x64.ok()) << x64.error;
    EXPECT_TRUE(endsWithNoCase(x64.value, L"\\x64")) << wideToUtf8(x64.value);
    const auto x86 = spooler.printerDriverDirectory(L"Windows NT x86");
    ASSERT_TRUE(x86.ok());
    EXPECT_TRUE(endsWithNoCase(x86.value, L"\\w32x86"));
    // A 32-bit caller that names no environment gets the x86 one.
    EXPECT_EQ(spooler.printerDriverDirectory(L"").value, x86.value);
}

TEST(Win32SpoolerTest, EnumerationsAnswerAtEveryLevel) {
    win32::Win32Spooler spooler;
    // Levels 1, 6 and 8 are all answered, and every driver listed has a name.
    for (std::uint32_t level : {1u, 6u, 8u}) {
        const auto drivers = spooler.enumPrinterDrivers(L"Windows NT x86", level);
        EXPECT_TRUE(drivers.ok()) << level << " " << drivers.error;
        for (const auto& d : drivers.value) EXPECT_FALSE(d.name.empty());
    }
    // Level 7 is refused with 124, the invalid-level error.
    EXPECT_EQ(spooler.enumPrinterDrivers(L"Windows NT x86", 7).error, 124u);
    EXPECT_FALSE(spooler.enumPrinterDrivers(L"No Such Environment", 6).ok());
    const auto printers = spooler.enumPrinters(spool::kEnumLocal | spool::kEnumConnections);
    EXPECT_TRUE(printers.ok()) << printers.error;
}

TEST(Win32SpoolerTest, MissingPrintersAndDriversFailCleanly) {
    win32::Win32Spooler spooler;
    std::unique_ptr<PrinterHandle> printer;
    // A failed open returns a nonzero error and leaves the handle empty.
    EXPECT_NE(spooler.openPrinter(L"No such printer 7f3a", spool::kPrinterAllAccess, printer), 0u);
    EXPECT_EQ(printer, nullptr);
    EXPECT_NE(spooler.deletePrinterDriver(L"Windows NT x86", L"No such driver 7f3a"), 0u);
}

TEST(Win32SpoolerTest, PackageDeletionReportsAMissingFunction) {
    win32::Win32Spooler spooler;
    const Win32Error e = spooler.deletePrinterDriverPackage(L"C:\\no\\such\\package.inf", L"Windows NT x86");
    EXPECT_NE(e, 0u);
    HMODULE winspool = win32::loadSystemLibrary(L"winspool.drv");
    ASSERT_NE(winspool, nullptr);
    // When winspool.drv has no DeletePrinterDriverPackageW export, the call must report 127, the
    // procedure-not-found error.
    if (!::GetProcAddress(winspool, "DeletePrinterDriverPackageW")) EXPECT_EQ(e, 127u);  // Wine
    ::FreeLibrary(winspool);
}

TEST(Win32SpoolerTest, TheDefaultPrinterIsSetThroughTheNamedExport) {
    // Found by its name, the export answers for itself: a printer that is
    // not there is refused with the spooler's reason, not 127.
    win32::Win32Spooler spooler;
    const Win32Error e = spooler.setDefaultPrinter(L"No such printer 7f3a");
    EXPECT_NE(e, 0u);
    EXPECT_NE(e, 127u);
}

TEST(Win32SpoolerTest, EveryListedPrinterExistsInAnyLetterCase) {
    // The check asks at level 2 with the flags the spooler takes there.
    win32::Win32Spooler spooler;
    const auto printers = spooler.enumPrinters(spool::kEnumLocal | spool::kEnumConnections);
    ASSERT_TRUE(printers.ok()) << printers.error;
    for (const auto& p : printers.value) {
        EXPECT_TRUE(printerExists(spooler, p.printerName)) << wideToUtf8(p.printerName);
        // printerExists finds a printer by a lower-cased name too, so the match ignores case.
        EXPECT_TRUE(printerExists(spooler, toLowerAscii(p.printerName))) << wideToUtf8(p.printerName);
    }
    EXPECT_FALSE(printerExists(spooler, L"No such printer 7f3a"));
}

TEST(Win32SpoolerTest, InventoryOnTheRealSpooler) {
    // This test builds its own platform, not the shared one used elsewhere.
    win32::Win32Platform platform;
    Platform& p = platform.platform();
    std::vector<InventoryEntry> drivers, printers;
    listInstalledDrivers(p.spooler, p.system, drivers);
    listInstalledPrinters(p.spooler, p.system, printers);
    const auto dir = getDriverDirectory(p.spooler, p.system);
    ASSERT_TRUE(dir.ok());
    EXPECT_EQ(dir.value.back(), L'\\');
    // The directory ends in one backslash and never holds a doubled one, so joining its parts
    // added no extra separator.
    EXPECT_EQ(dir.value.find(L"\\\\"), std::wstring::npos);
    // The native environment's directory: x64 on a 64-bit system.
    if (p.system.nativeProcessorArchitecture() == arch::kAmd64) EXPECT_TRUE(endsWithNoCase(dir.value, L"\\x64\\"));
    EXPECT_FALSE(printerExists(p.spooler, L"No such printer 7f3a"));
}

TEST(Win32ServiceControlTest, TheSpoolerServiceCanBeQueried) {
    win32::Win32ServiceControl scm;
    std::unique_ptr<ServiceManager> manager;
    ASSERT_EQ(scm.openManager(svc::kManagerConnect, manager), 0u);
    std::unique_ptr<ServiceHandle> spooler;
    // The handle is opened for status and dependents only, which is why the stop below is refused.
    ASSERT_EQ(manager->openService(L"Spooler", svc::kQueryStatus | svc::kEnumerateDependents, spooler), 0u);
    const auto status = spooler->queryStatus();
    ASSERT_TRUE(status.ok()) << status.error;
    EXPECT_GE(status.value.currentState, svc::kStopped);
    // The state lies in the service states from stopped to paused.
    EXPECT_LE(status.value.currentState, svc::kPaused);
    EXPECT_TRUE(spooler->dependents(svc::kStateActive).ok());
    // Opened for status only: a stop is refused.
    EXPECT_EQ(spooler->control(svc::kControlStop).error, 5u);
    std::unique_ptr<ServiceHandle> missing;
    // 1060 is the error for a service that does not exist.
    EXPECT_EQ(manager->openService(L"NoSuchService7f3a", svc::kQueryStatus, missing), 1060u);
}

TEST(Win32FolderTreeTest, ExtendedPathsOnlyForPlainAbsolutePaths) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Temp\\x", L"\\\\?\\C:\\Temp\\x"},
        {L"\\\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
        {L"\\\\?\\C:\\x", L"\\\\?\\C:\\x"},
        {L"C:\\Temp\\..\\x", L"C:\\Temp\\..\\x"},
        {L"C:/Temp/x", L"C:/Temp/x"},
        {L"relative\\x", L"relative\\x"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(win32::extendedPath(in), out) << wideToUtf8(in);
}

// The product deletes folders through the platform's file system.
TEST(Win32FolderTreeTest, DeletesADeepTreeBeyondMaxPath) {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
    // The process ID in the name keeps runs of the test from colliding.
    const std::wstring root = std::wstring(temp) + L"pos_folder_tree_" + std::to_wstring(::GetCurrentProcessId());
    win32::Win32FileSystem files;
    std::wstring path = root;
    ASSERT_TRUE(::CreateDirectoryW(win32::extendedPath(path).c_str(), nullptr));
    // Nested folders until the path is well past MAX_PATH, a file in each.
    for (int i = 0; path.size() < 400; ++i) {
        path += L"\\folder_with_a_long_name_" + std::to_wstring(i);
        ASSERT_TRUE(::CreateDirectoryW(win32::extendedPath(path).c_str(), nullptr));
        // A file in every level means the deletion must empty each folder before it can remove it.
        HANDLE f = ::CreateFileW(win32::extendedPath(path + L"\\data.bin").c_str(), GENERIC_WRITE, 0,
                                 nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        ::CloseHandle(f);
    }
    // The tree is removed even though its deepest paths exceed MAX_PATH.
    deleteFolderTree(files, root);
    EXPECT_EQ(::GetFileAttributesW(win32::extendedPath(root).c_str()), INVALID_FILE_ATTRIBUTES);
    // A folder that does not exist: nothing happens.
    deleteFolderTree(files, root);
}

}  // namespace
}  // namespace pos
