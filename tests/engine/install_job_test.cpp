// The install job from the start button to its completion messages.
#include <atomic>
#include <thread>

#include "engine_test_support.h"
#include "support/install_steps_support.h"

namespace pos::test {
namespace {

using InstallJobTest = EngineTest;

std::vector<std::uint32_t> ids(const std::vector<ReceivedMessage>& messages) {
    std::vector<std::uint32_t> out;
    for (const auto& m : messages) out.push_back(m.id);
    return out;
}

TEST_F(InstallJobTest, RunsOnAWorkerAndEndsWithTheCompletionMessages) {
    ASSERT_TRUE(startInstallJob(context));
    // A second start while the first job runs is refused and changes nothing.
    EXPECT_TRUE(context.installJobRunning());
    const auto before = messages.size();
    EXPECT_FALSE(startInstallJob(context));
    EXPECT_EQ(messages.size(), before);
    ASSERT_TRUE(window.pumpUntil([&] { return !context.installJobRunning(); }));

    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.front().clear);
    EXPECT_GE(machine.clock.sleptMilliseconds, 100u);
    const auto all = ids(messages);
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(std::vector<std::uint32_t>(all.end() - 4, all.end()),
              (std::vector<std::uint32_t>{msg::kInstallAnimation, msg::kFinishedRow, msg::kRunningRow, msg::kPrinterButtons}));
    const auto last = messages.end() - 4;
    EXPECT_EQ(last[0].wParam, 0u);
    EXPECT_EQ(last[1].wParam, 1u);
    EXPECT_EQ(last[2].wParam, 0u);
    EXPECT_EQ(last[3].wParam, 1u);  // a printer was created
    EXPECT_NE(printer(L"RX-POS58"), nullptr);
    // The test package is the placeholder one: the log says so first, in red,
    // and nothing else is red.
    EXPECT_EQ(redTexts(), std::vector<std::wstring>{text(L"tip.nodriverfiles") + L"\n"});
    EXPECT_EQ(messages[1].text, text(L"tip.nodriverfiles") + L"\n");
    // Once it ended, a new job may start.
    ASSERT_TRUE(startInstallJob(context));
    ASSERT_TRUE(window.pumpUntil([&] { return !context.installJobRunning(); }));
}

TEST_F(InstallJobTest, DeviceArrivalDuringAJobLeavesWhatItInstallsAlone) {
    context.installedDrivers = {InventoryEntry{L"", L"RX-POS58", L""}};
    ASSERT_TRUE(startInstallJob(context));
    // The worker waits on its first message until this thread pumps. A USB
    // printer arrives meanwhile and the port combo's refill rewrites the
    // ports, the installed drivers and the chosen port; the model changes too.
    context.ports.clear();
    context.installedDrivers.clear();
    context.settings.portName = L"USB002";
    context.settings.modelId = 11;
    ASSERT_TRUE(window.pumpUntil([&] { return !context.installJobRunning(); }));
    const PrinterInfo2* created = printer(L"RX-POS58");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->portName, L"USB001");
    EXPECT_EQ(created->driverName, L"RX-POS58");
    const std::wstring portLine = fillFormat(text(L"tip.printerportis"), L"USB001");
    bool summarised = false;
    for (const auto& line : logTexts()) summarised = summarised || line.find(portLine) != std::wstring::npos;
    EXPECT_TRUE(summarised);
}

TEST_F(InstallJobTest, SummaryNamesAUniquePrinterAndSelectsTheDriver) {
    addDriver(L"RX-POS58", L"Windows x64");
    addPrinter(L"RX-POS58", L"RX-POS58", L"USB001");
    addPrinter(L"RX-POS58 (1)", L"RX-POS58", L"USB001");
    context.settings.portName = L"COM1:";
    context.settings.driverName = L"Shown Driver";
    context.driversToDelete.insert(L"other");
    logInstallInfo(context);
    EXPECT_EQ(context.settings.printerName, L"RX-POS58 (2)");
    EXPECT_EQ(context.driversToDelete, (std::set<std::wstring>{L"RX-POS58"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              L"Printer installation information:\nDriver name:Shown Driver\nPrinter name:RX-POS58 (2)\n"
              L"Printer port:COM1:\nDefault printer:No\r\n");
    EXPECT_FALSE(messages[0].red);
}

TEST_F(InstallJobTest, StepsRunInOrderAndRemovalOnlyWhenAsked) {
    for (const bool deleteOld : {false, true}) {
        messages.clear();
        context.settings.deleteOldDriver = deleteOld;
        context.settings.printerName = L"RX-POS58";
        runInstallJob(context);
        bool removalMessage = false;
        for (const auto& m : messages) removalMessage = removalMessage || m.id == msg::kRemovalAnimation;
        EXPECT_EQ(removalMessage, deleteOld) << deleteOld;
        // The summary comes before staging.
        const auto texts = logTexts();
        const auto summary = std::find_if(texts.begin(), texts.end(), [](const std::wstring& t) {
            return t.rfind(L"Printer installation information:", 0) == 0;
        });
        const auto staging = std::find(texts.begin(), texts.end(), text(L"tip.startcopyfile"));
        EXPECT_TRUE(summary != texts.end() && staging != texts.end() && summary < staging) << deleteOld;
    }
}

TEST_F(InstallJobTest, PlugAndPlayRunsOnlyWhenTheDriverWasNotRegistered) {
    // Registered, but no printer: no second way, and 758 carries 0.
    machine.faults.add(sim::FaultRule{L"AddPrinterW", L"", 1796, -1, 0});
    InstallResult seen{true, true, false};
    seen = runInstallJob(context).result;
    EXPECT_TRUE(seen.driverRegistered);
    EXPECT_FALSE(seen.printerCreated);
    EXPECT_FALSE(logged(text(L"tip.tryinstallagain")));
    context.onInstallFinished(context.mainWindow, seen);
    EXPECT_EQ(messages.back().id, msg::kPrinterButtons);
    EXPECT_EQ(messages.back().wParam, 0u);

    // Refused driver: the plug-and-play path follows.
    machine.faults.clear();
    machine.faults.add(sim::FaultRule{L"AddPrinterDriverExW", L"", 1797, -1, 0});
    seen = runInstallJob(context).result;
    EXPECT_FALSE(seen.driverRegistered);
    EXPECT_TRUE(logged(text(L"tip.tryinstallagain")));
}

}  // namespace
}  // namespace pos::test
