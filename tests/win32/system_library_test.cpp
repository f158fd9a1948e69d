// System DLLs come from the system directory only: what the loader is given
// for each kind of system, the real load, and the delay-load hook in place.
#include <gtest/gtest.h>

#include "base/text.h"
#include "platform/win32/system_library.h"

#include <delayimp.h>

namespace pos::win32 {
namespace {

TEST(SystemLibraryTest, NameWithSearchFlagElsePathInTheSystemDirectory) {
    struct Case {
        const wchar_t* name;
        bool flags;
        const wchar_t* systemDirectory;
        const wchar_t* path;
        DWORD loadFlags;
    };
    const Case cases[] = {
        {L"winspool.drv", true, L"", L"winspool.drv", kSearchSystem32},
        {L"bthprops.cpl", false, L"C:\\Windows\\system32", L"C:\\Windows\\system32\\bthprops.cpl", 0},
        {L"msftedit.dll", false, L"C:\\", L"C:\\msftedit.dll", 0},
        {L"gdiplus.dll", false, L"", L"", 0},              // no system directory: nothing to load
        {L"..\\gdiplus.dll", true, L"", L"", 0},           // never a path, with or without the flag
        {L"C:\\Users\\x\\Downloads\\newdev.dll", false, L"C:\\Windows\\system32", L"", 0},
        {L"sub/comctl32.dll", true, L"", L"", 0},
    };
    for (const Case& c : cases) {
        const SystemLibraryLoad load = systemLibraryLoad(c.name, c.flags, c.systemDirectory);
        EXPECT_EQ(load.path, c.path) << c.name;
        EXPECT_EQ(load.flags, c.loadFlags) << c.name;
    }
}

TEST(SystemLibraryTest, LoadsFromTheSystemDirectoryAndRefusesPaths) {
    wchar_t system[MAX_PATH];
    ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
    for (const wchar_t* name : {L"winspool.drv", L"gdiplus.dll", L"newdev.dll"}) {
        const HMODULE module = loadSystemLibrary(name);
        ASSERT_TRUE(module) << name << " " << ::GetLastError();
        wchar_t path[MAX_PATH];
        ASSERT_GT(::GetModuleFileNameW(module, path, MAX_PATH), 0u);
        const std::wstring folder = std::wstring(system) + L"\\";
        EXPECT_TRUE(equalsNoCase(std::wstring(path).substr(0, folder.size()), folder)) << name;
        ::FreeLibrary(module);
    }
    ::SetLastError(0);
    EXPECT_FALSE(loadSystemLibrary(L".\\winspool.drv"));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(SystemLibraryTest, DelayLoadedDllsGoThroughTheLoader) {
    // Without the hook the runtime would load them by bare name.
    EXPECT_NE(__pfnDliNotifyHook2, nullptr);
}

}  // namespace
}  // namespace pos::win32
