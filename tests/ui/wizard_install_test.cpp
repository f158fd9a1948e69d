// The install from the settings page to the finished row: old drivers
// removed, a failed install, the printer buttons, and closing mid-install.
#include "ui/wizard_fixture.h"

#include <atomic>
#include <memory>
#include <thread>

#include "base/text.h"
#include "ui/popups/gated_services.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/window/system_messages.h"

namespace pos::test {
namespace {

class InstallTest : public WizardTest {
protected:
    void addPort(const std::wstring& name) { machine.spoolerPorts.ports.push_back(PortInfo2{name, L"Local Port", L"Local Port"}); }
    const PrinterInfo2* printer(const std::wstring& name) {
        for (const auto& p : machine.spooler.printers)
            if (p.printerName == name) return &p;
        return nullptr;
    }
    bool finishedRowShown() { return ui().find(L"hor_btn_h1")->isVisible(); }
    // The finished row's own "btn_setup_cancel" (Close); the window's name
    // table finds the running row's.
    tk::Control* closeButton() {
        return window->paintManager().findSubControlByName(ui().find(L"hor_btn_h1"), L"btn_setup_cancel");
    }
    bool runningRowShown() { return ui().find(L"hor_btn_h2")->isVisible(); }
};

TEST_F(InstallTest, InstallRemovesTheOldQueuesAndEndsOnTheFinishedRowWithThePrinterButtons) {
    loadScenario("remove-old-x64.xml");
    addPort(L"COM3:");
    ASSERT_TRUE(openWizard());
    auto u = ui();
    ASSERT_EQ(context.settings.portName, L"COM3:");
    ASSERT_TRUE(u.selected(L"option_delete_olddriver"));

    ASSERT_TRUE(u.click(L"btn_start_install"));
    EXPECT_TRUE(u.visible(L"tab_panel_install_installing"));
    EXPECT_FALSE(u.visible(L"tab_panel_install_portList"));
    ASSERT_TRUE(waitForInstall());
    ASSERT_TRUE(u.pumpUntil([&] { return finishedRowShown(); }));

    // Both old queues of the model went; the new one is on the chosen port
    // with the model's own driver; the other model's queue stayed.
    EXPECT_EQ(printer(L"RX-POS58 (1)"), nullptr);
    const PrinterInfo2* created = printer(context.settings.printerName);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->driverName, L"RX-POS58");
    EXPECT_EQ(created->portName, L"COM3:");
    EXPECT_NE(printer(L"Kitchen"), nullptr);
    const std::wstring log = logText();
    EXPECT_NE(log.find(text(L"tip.installprintersuccess")), std::wstring::npos) << wideToUtf8(log);

    EXPECT_FALSE(runningRowShown());
    EXPECT_FALSE(u.playing(L"ani_gif_install"));
    EXPECT_TRUE(u.visible(L"btn_setup_properties"));
    EXPECT_TRUE(u.visible(L"btn_setup_testpage"));

    // The printer buttons open the system's dialogs for the new printer.
    const std::size_t before = machine.shell.runs.size();
    ASSERT_TRUE(u.click(L"btn_setup_properties"));
    ASSERT_TRUE(u.click(L"btn_setup_testpage"));
    ASSERT_EQ(machine.shell.runs.size(), before + 2);
    const auto& properties = machine.shell.runs[before];
    const auto& testPage = machine.shell.runs[before + 1];
    const std::wstring quoted = L"/n\"" + context.settings.printerName + L"\"";
    EXPECT_NE(properties.parameters.find(L"/p " + quoted), std::wstring::npos) << wideToUtf8(properties.parameters);
    EXPECT_NE(testPage.parameters.find(L"/k " + quoted), std::wstring::npos) << wideToUtf8(testPage.parameters);
    EXPECT_EQ(properties.ownerWindow, window->handle().native);

    // Close ends the program with 0.
    ASSERT_TRUE(u.click(closeButton()));
    u.pump();
    EXPECT_FALSE(window->isAlive());
    EXPECT_EQ(tk::takeHeadlessQuitCode(), 0);
}

TEST_F(InstallTest, FailedInstallLeavesOnlyClose) {
    loadScenario("install-driver-refused.xml");
    addPort(L"COM3:");
    machine.faults.add(sim::FaultRule{L"AddPrinterW", L"", 1796, -1, 0});
    ASSERT_TRUE(openWizard());
    auto u = ui();
    ASSERT_TRUE(u.click(L"btn_start_install"));
    ASSERT_TRUE(waitForInstall());
    ASSERT_TRUE(u.pumpUntil([&] { return finishedRowShown(); }));

    EXPECT_EQ(printer(context.settings.printerName), nullptr);
    EXPECT_FALSE(runningRowShown());
    EXPECT_FALSE(u.visible(L"btn_setup_properties"));
    EXPECT_FALSE(u.visible(L"btn_setup_testpage"));
    ASSERT_NE(closeButton(), nullptr);
    EXPECT_TRUE(closeButton()->isVisibleInTree());
    EXPECT_EQ(closeButton()->displayText(), text(L"main.btn.close"));
    EXPECT_FALSE(u.runs(L"wordedit_installInfo").empty());
}

// The close comes when the job has written the phase's line: its first
// (the removal, before the spooler stops), the summary after the removal, the
// staging, the queue's creation.
class CloseDuringInstallTest : public InstallTest, public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(CloseDuringInstallTest, WaitsForTheJobThenClosesTheWindow) {
    const wchar_t* phase = GetParam();
    loadScenario("remove-old-x64.xml");
    addPort(L"COM3:");
    ASSERT_TRUE(openWizard());
    auto u = ui();
    ASSERT_TRUE(u.selected(L"option_delete_olddriver"));
    context.settings.setDefault = true;
    // The worker itself arms the gate when it writes the phase's line, and
    // then waits at its next system call until the window has been asked to
    // close. Armed by the window instead, a worker on a busy machine could
    // write its later lines and its end while the window was still handling
    // the phase's line, and the job would be over before the closes.
    auto gate = std::make_shared<Gate>();
    auto armed = std::make_shared<std::atomic<bool>>(false);
    auto worker = std::make_shared<std::thread::id>();
    gate->hold();
    struct Release {
        std::shared_ptr<Gate> gate;
        ~Release() { gate->release(); }
    } release{gate};
    const std::wstring phaseLine = *phase ? text(phase) : std::wstring();
    // The window clears the log and names the log file itself: only the
    // worker's lines arm.
    view.beforeLine = [armed, worker, phaseLine, ui = std::this_thread::get_id()](std::wstring_view line) {
        if (std::this_thread::get_id() == ui || armed->load() || line.find(phaseLine) == std::wstring_view::npos)
            return;
        *worker = std::this_thread::get_id();
        armed->store(true);
    };
    machine.faults.setCallHook([gate, armed, worker](std::wstring_view, std::wstring_view) {
        if (armed->load() && std::this_thread::get_id() == *worker) gate->enter();
    });
    ASSERT_TRUE(u.click(L"btn_start_install"));
    ASSERT_TRUE(context.installJobRunning());
    // The worker waits at the gate, past the phase's line.
    ASSERT_TRUE(u.pumpUntil([&] { return gate->arrivals() > 0; }));
    if (*phase) EXPECT_NE(logText().find(phaseLine), std::wstring::npos);
    // The title bar's button, then the system menu's Close, then the step's
    // own Close (the running row's at once, the finished row's once the
    // removal shows it): the window asks once and stays.
    ASSERT_TRUE(u.click(L"closebtn"));
    u.pump();
    ASSERT_TRUE(window->isAlive());
    (void)window->sendMessage(tk::wm::kSysCommand, tk::wm::kScClose);
    if (u.visible(L"hor_btn_h2")) ASSERT_TRUE(u.click(L"btn_setup_cancel"));
    else if (closeButton()->isVisibleInTree()) window->paintManager().sendNotify(closeButton(), tk::notify::kClick);
    u.pump();
    ASSERT_TRUE(window->isAlive());
    EXPECT_EQ(boxTexts(), std::vector<std::wstring>{text(L"tip.closeduringinstall")});
    gate->release();
    // The job reaches its end, the log says so, then the window goes.
    ASSERT_TRUE(u.pumpUntil([&] { return !window->isAlive(); }, std::chrono::seconds(60)));
    context.jobs.joinAll();
    machine.faults.setCallHook(nullptr);
    view.beforeLine = nullptr;
    EXPECT_FALSE(context.installJobRunning());
    EXPECT_EQ(tk::takeHeadlessQuitCode(), 0);
    const PrinterInfo2* created = printer(context.settings.printerName);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->portName, L"COM3:");
    EXPECT_EQ(machine.spooler.defaultPrinter, context.settings.printerName);
    for (const auto& service : machine.services.services)
        if (equalsNoCase(service.name, L"Spooler")) {
            EXPECT_EQ(service.state, svc::kRunning);
        }
}

INSTANTIATE_TEST_SUITE_P(Phases, CloseDuringInstallTest,
                         ::testing::Values(L"", L"tip.driverinstallinfo", L"tip.startcopyfile",
                                           L"tip.startinstallprinter"));

}  // namespace
}  // namespace pos::test
