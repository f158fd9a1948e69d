// The real Windows layer, checked where Wine answers like Windows.
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/entry.h"
#include "platform/win32/win32_platform.h"
#include "spooler/services_to_restart.h"
#include "sysinfo/system_facts.h"
#include "formats/resources/resource_manager.h"
#include "toolkit/toolkit_process.h"
#include "toolkit/headless/recording_message_boxes.h"

namespace pos {
namespace {

// A single Win32Platform is built on the first call and kept for the whole run, so every test in
// this file talks to the same real services through it.
Platform& realPlatform() {
    static win32::Win32Platform platform;
    return platform.platform();
}

TEST(Win32PlatformTest, SystemFactsOfA32BitProcess) {
    Platform& p = realPlatform();
    // A 32-bit process: GetSystemInfo reports x86 whatever the machine is.
    EXPECT_EQ(p.system.processorArchitecture(), arch::kX86);
    // A 32-bit process runs under WOW64 exactly when the machine's own architecture is not x86, so
    // the two answers must agree.
    const auto wow64 = p.system.isWow64Process();
    ASSERT_TRUE(wow64.has_value());
    EXPECT_EQ(*wow64, p.system.nativeProcessorArchitecture() != arch::kX86);
    const auto version = p.system.version();
    ASSERT_TRUE(version.has_value());
    EXPECT_GE(version->major, 5u);
    EXPECT_NE(p.system.userDefaultUiLanguage(), 0);
    EXPECT_NE(ReadArchitectureName(p.system), L"Unknown");
}

TEST(Win32PlatformTest, RegistryReadsStringsAndDwordsWithThe64BitView) {
    Platform& p = realPlatform();
    std::unique_ptr<RegistryKey> key;
    // The 64-bit view flag makes a 32-bit process read the same key a 64-bit tool sees, not the
    // redirected copy.
    ASSERT_EQ(p.registry.openKey(RegistryHive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                 regaccess::kKeyRead | regaccess::kWow64_64Key, key),
              err::kSuccess);
    const auto build = key->readString(L"CurrentBuildNumber", 512);
    ASSERT_TRUE(build.ok());
    EXPECT_FALSE(build.value.empty());
    // A buffer too small for the text is a "more data" failure, not a cut text.
    EXPECT_EQ(key->readString(L"CurrentBuildNumber", 2).error, err::kMoreData);
    // A missing value and, below, a missing key both come back as file-not-found.
    EXPECT_EQ(key->readString(L"NoSuchValueHere", 512).error, err::kFileNotFound);
    EXPECT_EQ(p.registry.openKey(RegistryHive::LocalMachine, L"SOFTWARE\\NoSuchKey\\AtAll", regaccess::kKeyRead, key),
              err::kFileNotFound);
    EXPECT_FALSE(ReadWindowsVersion(p.registry, p.system).buildText.empty());
}

TEST(Win32PlatformTest, TheServicesToRestartAreKeptInTheProgramsKeyAndRemoved) {
    Platform& p = realPlatform();
    // Keeping a list writes one string value under the program's key; keeping an empty list
    // removes that value again.
    ASSERT_EQ(keepServicesToRestart(p.registry, {L"PrintNotify", L"Fax"}), err::kSuccess);
    EXPECT_EQ(readServicesToRestart(p.registry), (std::vector<std::wstring>{L"PrintNotify", L"Fax"}));
    // In the 64-bit view, where a 64-bit tool looks too.
    std::unique_ptr<RegistryKey> key;
    ASSERT_EQ(p.registry.openKey(RegistryHive::LocalMachine, kProgramRegistryKey,
                                 regaccess::kKeyRead | regaccess::kWow64_64Key, key),
              err::kSuccess);
    // The names are stored joined by a slash, in the order given.
    EXPECT_EQ(key->readString(kServicesToRestartValue, 512).value, L"PrintNotify/Fax");
    ASSERT_EQ(keepServicesToRestart(p.registry, {}), err::kSuccess);
    EXPECT_TRUE(readServicesToRestart(p.registry).empty());
    // Nothing kept, nothing to remove: still done.
    EXPECT_EQ(keepServicesToRestart(p.registry, {}), err::kSuccess);
}

TEST(Win32PlatformTest, SystemErrorTextsKeepTheirLineEnding) {
    Platform& p = realPlatform();
    // System error 5 is asked for in language 0x0409, English (United States).
    const std::wstring text = p.errors.message(5, 0x0409);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(text.size() - 2), L"\r\n");
    // A code with no message yields an empty text, not an error text.
    EXPECT_TRUE(p.errors.message(0x7FFF0000, 0x0409).empty());
}

TEST(Win32PlatformTest, ClockTicksAndLocalTime) {
    Platform& p = realPlatform();
    const std::uint32_t before = p.clock.tickCount();
    p.clock.sleep(20);
    // The subtraction is done in 32 bits so a tick count that wraps still gives the right
    // difference; 10 rather than 20 allows for the tick's coarse resolution.
    EXPECT_GE(static_cast<std::uint32_t>(p.clock.tickCount() - before), 10u);
    const LocalTime t = p.clock.localTime();
    EXPECT_GE(t.year, 2000);
    EXPECT_LE(t.hour, 23);
}

// A toolkit that does nothing but own a real resource manager and recording message boxes, so the
// archive can be opened and read without any window or message loop.
class NullToolkit final : public tk::Toolkit {
public:
    void setInstance(void*) override {}
    void setResourceKind(tk::ResourceKind) override {}
    tk::ResourceManager& resources() override { return resources_; }
    tk::MessageBoxes& messageBoxes() override { return boxes_; }
    void runMessageLoop() override {}
    void shutdown() override {}

private:
    tk::ResourceManager resources_;
    tk::RecordingMessageBoxes boxes_;
};

TEST(Win32PlatformTest, ArchiveComesFromTheModuleResource) {
    Platform& p = realPlatform();
    // No resource 4242 of type ZIPRES exists in the module, so loading it fails.
    const auto missing = p.resources.load(4242, L"ZIPRES");
    EXPECT_FALSE(missing.ok());

    NullToolkit toolkit;
    // The archive is read from the module's own resource into the toolkit's resource manager,
    // which then serves language files and texts from it.
    ASSERT_TRUE(openResourceArchive(p.resources, toolkit));
    EXPECT_TRUE(toolkit.resources().loadLanguage(L"lan_en.xml"));
    EXPECT_EQ(toolkit.resources().getText(L"addport.title"), L"Add Port");
    const std::wstring folder = p.resources.programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'\\');
    // The skin folder is the program folder followed by skin\Tessaly\, so the program folder must
    // end in a backslash.
    EXPECT_EQ(toolkit.resources().resourcePath(), folder + L"skin\\Tessaly\\");
}

TEST(Win32PlatformTest, ComStartsAndStops) {
    Platform& p = realPlatform();
    // Set-up and tear-down run in nested order: COM, then OLE, then OLE undone before COM.
    ASSERT_TRUE(p.com.coInitialize());
    p.com.oleInitialize();
    p.com.oleUninitialize();
    p.com.coUninitialize();
}

}  // namespace
}  // namespace pos

#include <objbase.h>

#include <thread>

#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_shell.h"

namespace pos {
namespace {

// Starts cmd /c exit 0 through the shell on this thread and waits for it.
Win32Error runExitZero() {
    win32::Win32FileSystem files;
    // cmd.exe is taken by its full path in the system folder; if that path cannot be found, its
    // error is returned.
    const auto cmd = systemProgramPath(files, L"cmd.exe");
    if (!cmd.ok()) return cmd.error;
    ShellExecuteRequest request;
    request.verb = L"open";
    request.file = cmd.value;
    request.parameters = L"/c exit 0";
    request.show = shellexec::kHide;
    std::unique_ptr<ShellProcess> process;
    win32::Win32Shell shell;
    if (const Win32Error e = shell.execute(request, process)) return e;
    // Without a process handle there is nothing to wait for, and 0 is reported.
    return process ? process->wait(30000) : 0;
}

TEST(Win32ShellTest, AStartOnAJobThreadLeavesTheThreadsComAsItFoundIt) {
    // A thread without COM: the start initialises it for itself and
    // uninitialises it again.
    std::thread([] {
        EXPECT_EQ(runExitZero(), 0u);
        // On a thread with no COM, CoInitializeEx returns S_OK; S_FALSE here would mean the start
        // left COM initialised.
        const HRESULT after = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        EXPECT_EQ(after, S_OK);  // nothing was left initialised
        if (SUCCEEDED(after)) ::CoUninitialize();
    }).join();
    // A thread in the multithreaded apartment keeps it.
    std::thread([] {
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        EXPECT_EQ(runExitZero(), 0u);
        const HRESULT again = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // S_FALSE shows the thread is still in the multithreaded apartment; had the start switched
        // it, the call would fail with a mode change.
        EXPECT_EQ(again, S_FALSE);
        // Both successful initialisations are balanced before the thread ends.
        if (SUCCEEDED(again)) ::CoUninitialize();
        ::CoUninitialize();
    }).join();
}

}  // namespace
}  // namespace pos
