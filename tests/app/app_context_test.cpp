/*
 * Tests AppContext against a simulated machine and headless windows. It checks the settings of a
 * fresh run and the start language chosen from the system's UI language. It checks that log lines
 * sent from a worker thread are handled on the window's thread and that sends to absent windows
 * have no effect. It also checks that texts are looked up with their format arguments filled in.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ui/main_window/activity_log.h"
#include "app/app_context.h"
#include "ui/window_messages.h"
#include "platform/sim/sim_machine.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/headless/recording_rich_edit.h"

namespace pos {
namespace {

class AppContextTest : public ::testing::Test {
protected:
    // Registers only Chinese and English, so any other UI language must fall back to one of them.
    static void registerLanguages(AppContext& c) {
        c.languages.emplace(kLangChinese, LanguageEntry{kLangChinese, L"lan_cn.xml"});
        c.languages.emplace(kLangEnglish, LanguageEntry{kLangEnglish, L"lan_en.xml"});
    }
    sim::SimMachine machine;
    tk::ResourceManager resources;
};

TEST_F(AppContextTest, StartsWithTheDefaultsOfAFreshRun) {
    AppContext c(AppServices{machine.platform(), resources, kWindowMessageView});
    EXPECT_EQ(c.settings.modelId, 6);
    EXPECT_EQ(c.settings.portName, L"COM1:");
    EXPECT_FALSE(c.settings.setDefault);
    EXPECT_TRUE(c.settings.deleteOldDriver);
    EXPECT_EQ(c.settings.printerName, L"MQ-LABEL");
    EXPECT_EQ(c.settings.driverName, L"MQ-LABEL");
    EXPECT_EQ(c.settings.listModelId, 6);
    EXPECT_EQ(c.settings.listGroupId, 2);
    EXPECT_EQ(c.languageId, 0);
    EXPECT_FALSE(c.mainWindow);
    EXPECT_FALSE(c.pageSwitch);
    // A fresh context holds only two model driver sets; model 6 is the default model checked
    // above.
    ASSERT_EQ(c.modelDriverSets.size(), 2u);
    EXPECT_EQ(c.modelDriverSets.at(6).driverName, L"RX-POS58");
    EXPECT_TRUE(c.languages.empty() && c.printersToDelete.empty() && c.driversToDelete.empty() &&
                c.installedPrinters.empty() && c.installedDrivers.empty() && c.testData.empty() && c.ports.empty());
}

TEST_F(AppContextTest, StartLanguageFollowsTheUiLanguageOrFallsBackToEnglish) {
    // Pairs of UI language and expected result: 2052 and 1033 are kept as registered, while 1041
    // and 0, which have no entry, fall back to 1033.
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {{2052, 2052}, {1033, 1033}, {1041, 1033}, {0, 1033}};
    for (const auto& [ui, expected] : cases) {
        machine.os.uiLanguage = ui;
        AppContext c(AppServices{machine.platform(), resources, kWindowMessageView});
        registerLanguages(c);
        // defaultLanguage also sets languageId, which is checked below.
        const LanguageEntry entry = c.defaultLanguage();
        EXPECT_EQ(entry.langId, expected) << ui;
        EXPECT_EQ(entry.file, expected == 2052 ? L"lan_cn.xml" : L"lan_en.xml");
        EXPECT_EQ(c.languageId, expected);
    }
}

TEST_F(AppContextTest, LogLinesFromAWorkerArriveInOrderOnTheWindowThread) {
    AppContext c(AppServices{machine.platform(), resources, kWindowMessageView});
    tk::RecordingRichEdit pane;
    std::vector<std::thread::id> handledOn;
    // The handler runs on whichever thread pumps the window, so the recorded thread ids show where
    // each line was handled.
    tk::HeadlessWindow window([&](std::uint32_t message, std::uintptr_t, std::intptr_t lParam) -> std::intptr_t {
        if (message != msg::kInstallLog) return 0;
        handledOn.push_back(std::this_thread::get_id());
        appendLogLine(&pane, *reinterpret_cast<const UiTextMessage*>(lParam), machine.platform().clock);
        return 0;
    });
    c.mainWindow = window.handle();

    std::atomic<bool> done{false};
    std::thread worker([&] {
        // The first call clears the pane, and the two that follow add one plain run and one red
        // run.
        c.appendInstallLog(L"", false, true);
        c.appendInstallLog(L"Start install driver", false, false);
        c.appendInstallLog(L"Installation failed ", true, false);
        done = true;
    });
    // The worker's sends wait until this thread pumps them, so joining before pumping would wait
    // forever.
    ASSERT_TRUE(window.pumpUntil([&] { return done.load(); }));
    worker.join();

    ASSERT_EQ(handledOn.size(), 3u);
    for (const auto& id : handledOn) EXPECT_EQ(id, std::this_thread::get_id());
    const auto runs = pane.runs();
    ASSERT_EQ(runs.size(), 2u);
    // Uses find rather than equality, since more may come before the text; the run ends in CR LF.
    EXPECT_NE(runs[0].text.find(L" Start install driver\r\n"), std::wstring::npos);
    EXPECT_EQ(runs[1].color, kLogRed);
}

TEST_F(AppContextTest, SendingToAMissingOrClosedWindowHasNoEffect) {
    AppContext c(AppServices{machine.platform(), resources, kWindowMessageView});
    std::vector<std::wstring> shown;
    const auto record = [&](std::uint32_t message, std::uintptr_t, std::intptr_t lParam) -> std::intptr_t {
        if (message == msg::kInstallLog) shown.push_back(reinterpret_cast<const UiTextMessage*>(lParam)->text);
        return 1;
    };
    // mainWindow is still empty, so this line reaches no handler.
    c.appendInstallLog(L"no window yet", false, false);
    {
        tk::HeadlessWindow window(record);
        c.mainWindow = window.handle();
        c.appendInstallLog(L"shown", false, false);
    }
    // A worker's send to the closed window returns at once.
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        c.appendInstallLog(L"window gone", false, false);
        returned = true;
    });
    // Polls for about ten seconds, so a send that blocked fails the test instead of hanging it.
    for (int i = 0; i < 10000 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(returned);
    worker.join();
    EXPECT_EQ(shown, std::vector<std::wstring>{L"shown"});
}

TEST_F(AppContextTest, TextsComeFromTheTableWithFormatsFilled) {
    AppContext c(AppServices{machine.platform(), resources, kWindowMessageView});
    ASSERT_TRUE(resources.loadLanguage(L"<Res><Text id=\"tip.drivernameis\" value=\"Driver name:%s\"/></Res>"));
    EXPECT_EQ(c.text(L"tip.drivernameis", L"RX-POS58"), L"Driver name:RX-POS58");
    // An unknown id comes back as the id itself.
    EXPECT_EQ(c.text(L"tip.unknown.id"), L"tip.unknown.id");
}

}  // namespace
}  // namespace pos
