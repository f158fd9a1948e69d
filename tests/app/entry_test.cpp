#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/app_context.h"
#include "app/entry.h"
#include "app/install_lock.h"
#include "base/trace.h"
#include "catalog/model_catalog.h"
#include "i18n/language_loader.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_machine.h"
#include "support/skin_files.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/headless/recording_message_boxes.h"
#include "ui/window_messages.h"
#include "support/install_steps_support.h"

namespace pos {
namespace {

using namespace ::pos::test;

// Records the order of what the entry function asks of the toolkit and the window.
struct Journal {
    std::vector<std::string> calls;
};

class RecordingToolkit final : public tk::Toolkit {
public:
    explicit RecordingToolkit(Journal& j) : journal_(j) {}
    void setInstance(void*) override { journal_.calls.push_back("setInstance"); }
    void setResourceKind(tk::ResourceKind) override { journal_.calls.push_back("setResourceKind"); }
    tk::ResourceManager& resources() override { return resources_; }
    tk::MessageBoxes& messageBoxes() override { return boxes_; }
    tk::RecordingMessageBoxes& boxes() { return boxes_; }
    void runMessageLoop() override {
        journal_.calls.push_back("messageLoop");
        if (duringLoop) duringLoop();
    }
    void shutdown() override { journal_.calls.push_back("shutdown"); }

    std::function<void()> duringLoop;  // what the user does while the window is open

private:
    Journal& journal_;
    tk::ResourceManager resources_;
    tk::RecordingMessageBoxes boxes_;
};

class RecordingWindow final : public MainWindowHost {
public:
    explicit RecordingWindow(Journal& j) : journal_(j) {}
    ~RecordingWindow() override { journal_.calls.push_back("destroyWindow"); }
    void create(std::wstring_view name, std::uint32_t style, std::uint32_t exStyle, int x, int y, int w,
                int h) override {
        EXPECT_EQ(name, L"printer driver");
        EXPECT_EQ(style, 0x10CF0000u);
        EXPECT_EQ(exStyle, 0u);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(w, 560);
        EXPECT_EQ(h, 400);
        journal_.calls.push_back("createWindow");
    }
    void centerWindow() override { journal_.calls.push_back("centerWindow"); }

private:
    Journal& journal_;
};

class EntryTest : public ::testing::Test {
protected:
    int run() {
        EntryServices services{machine.platform(), toolkit,
                               [this] { return std::make_unique<RecordingWindow>(journal); }, context};
        return runInstaller(services, reinterpret_cast<void*>(0x400000));
    }
    sim::SimMachine machine;
    Journal journal;
    RecordingToolkit toolkit{journal};
    AppContext context{AppServices{machine.platform(), toolkit.resources(), kWindowMessageView}};
};

TEST_F(EntryTest, StartsAndEndsInOrderWithTheArchiveFromTheResource) {
    machine.os.programFolder = L"C:\\Tools\\";
    machine.setResource(129, L"ZIPRES", test::buildSkinArchive());
    EXPECT_EQ(run(), 0);

    EXPECT_EQ(journal.calls, (std::vector<std::string>{"setInstance", "setResourceKind", "createWindow",
                                                        "centerWindow", "messageLoop", "destroyWindow", "shutdown"}));
    EXPECT_EQ(machine.com.coInitializeCalls, 1);
    EXPECT_EQ(machine.com.oleInitializeCalls, 1);
    EXPECT_EQ(machine.com.oleUninitializeCalls, 1);
    EXPECT_EQ(machine.com.coUninitializeCalls, 1);
    EXPECT_EQ(toolkit.resources().resourcePath(), L"C:\\Tools\\skin\\Tessaly\\");
    EXPECT_EQ(toolkit.resources().resolveFile(L"XML_MAIN"), L"main.xml");
    EXPECT_EQ(toolkit.resources().resolveFile(L"XML_MSG"), L"msg.xml");

    // The languages are registered Chinese first, then English.
    ASSERT_EQ(context.languages.size(), 2u);
    EXPECT_EQ(context.languages.at(2052).file, L"lan_cn.xml");
    EXPECT_EQ(context.languages.at(1033).file, L"lan_en.xml");
    // The catalog offers the POS group with its two models.
    const auto& catalog = context.catalog;
    ASSERT_EQ(catalog.groups.size(), 1u);
    EXPECT_EQ(catalog.groups[0].groupId, 2);

    // The main window's initialisation then loads the start language.
    machine.os.uiLanguage = 2052;
    ASSERT_TRUE(loadStartLanguage(context.resources(), context.defaultLanguage()));
    EXPECT_EQ(context.languageId, 2052);
    EXPECT_EQ(toolkit.resources().getText(L"model.printer.dotmatrix.kx01").empty(), false);
    EXPECT_NE(toolkit.resources().getText(L"model.printer.dotmatrix.kx01"), L"model.printer.dotmatrix.kx01");
}

TEST_F(EntryTest, TheEntryReturnsOnlyAfterItsJobsHaveEndedThenShutsDown) {
    auto window = std::make_unique<tk::HeadlessWindow>(
        [](std::uint32_t, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; });
    context.mainWindow = window->handle();
    // An install runs, and a popup's worker that runs until told to stop;
    // the window goes as the loop ends.
    std::atomic<bool> popupJobStopped{false};
    toolkit.duringLoop = [&] {
        ASSERT_TRUE(startInstallJob(context));
        ASSERT_NE(context.jobs.start([&](const StopToken& stop) {
            while (!stop.stopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            popupJobStopped = true;
        }), JobRunner::kNoJob);
        window.reset();
    };
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(context.installJobRunning());
    EXPECT_FALSE(context.jobs.anyRunning());
    EXPECT_TRUE(popupJobStopped);
    // Only then do the toolkit and COM go.
    EXPECT_EQ(journal.calls.back(), "shutdown");
    EXPECT_EQ(machine.com.coUninitializeCalls, 1);
}

// The wizard's run writes the program's diagnostics into its log file, from
// any thread, until its jobs have ended; a line traced after the run is not
// the run's.
TEST_F(EntryTest, TheRunsLogFileTakesTheTraceOfTheRun) {
    machine.setResource(129, L"ZIPRES", test::buildSkinArchive());
    toolkit.duringLoop = [&] {
        trace(L"spooler: waiting for the stop");
        const JobRunner::JobId worker = context.jobs.start([](const StopToken&) { trace(L"a worker's note"); });
        ASSERT_NE(worker, JobRunner::kNoJob);
        context.jobs.join(worker);
    };
    EXPECT_EQ(run(), 0);
    trace(L"after the run");
    const auto bytes = sim::simFileContent(machine, L"C:\\ProgramData\\Corvalen\\PosPrinterSetup\\install.log");
    ASSERT_TRUE(bytes);
    const std::string log(bytes->begin(), bytes->end());
    EXPECT_NE(log.find(" INFO  trace: spooler: waiting for the stop\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" INFO  trace: a worker's note\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("after the run"), std::string::npos) << log;
}

TEST_F(EntryTest, ASecondInstallerSaysAnotherRunsAndEndsWith1618) {
    machine.setResource(129, L"ZIPRES", test::buildSkinArchive());
    std::unique_ptr<NamedLock> first;
    ASSERT_EQ(acquireInstallLock(machine.platform().session, first), err::kSuccess);
    EXPECT_EQ(run(), kAnotherInstallRunning);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"setInstance", "setResourceKind", "shutdown"}));
    ASSERT_EQ(toolkit.boxes().shown().size(), 1u);
    EXPECT_EQ(toolkit.boxes().shown()[0].text,
              L"Another installation is running. Wait until it has finished and start again.");
    EXPECT_EQ(machine.com.coUninitializeCalls, 1);
    first.reset();
    // With the lock free the wizard runs, holds the lock while its window
    // is open and writes its installs to the log file.
    toolkit.duringLoop = [&] {
        std::unique_ptr<NamedLock> second;
        EXPECT_EQ(acquireInstallLock(machine.platform().session, second), err::kLockHeld);
    };
    EXPECT_EQ(run(), 0);
    ASSERT_NE(context.logFile, nullptr);
    EXPECT_EQ(context.logFile->path(), L"C:\\ProgramData\\Corvalen\\PosPrinterSetup\\install.log");
}

TEST_F(EntryTest, FailingCoInitializeEndsAtOnceWithZero) {
    machine.faults.add(sim::FaultRule{L"CoInitialize", L"", 0x80004005u});
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(journal.calls.empty());
    EXPECT_EQ(machine.com.oleInitializeCalls, 0);
    EXPECT_TRUE(context.languages.empty());
}

TEST_F(EntryTest, MissingEmptyOrDamagedArchiveIsSkippedAndIdsShowBare) {
    const std::vector<std::vector<std::uint8_t>> archives = {
        {},                                           // empty resource
        {'P', 'K', 3, 4, 0, 0},                       // truncated
        std::vector<std::uint8_t>(4096, 0xA5),        // garbage
    };
    for (const auto& bytes : archives) {
        sim::SimMachine m;
        m.setResource(129, L"ZIPRES", bytes);
        Journal j;
        RecordingToolkit tk(j);
        EXPECT_FALSE(openResourceArchive(m.platform().resources, tk));
        EXPECT_FALSE(tk.resources().loadLanguage(L"lan_en.xml"));
        EXPECT_EQ(tk.resources().getText(L"tip.yes"), L"tip.yes");
    }
    // No resource at all: start-up still runs to the message loop.
    EXPECT_EQ(run(), 0);
    EXPECT_NE(std::find(journal.calls.begin(), journal.calls.end(), "messageLoop"), journal.calls.end());
}

}  // namespace
}  // namespace pos
