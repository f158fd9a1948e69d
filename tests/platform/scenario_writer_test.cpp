// A machine written out as a scenario loads into a machine in the same
// state, and a power cut keeps the machine as the call before it left it.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/text.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/scenario_writer.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_power_cut.h"
#include "platform/sim/sim_state_text.h"

namespace pos {
namespace {

// Loads a scenario and returns its state text. A failed load is reported without stopping, so the
// state of whatever did load is still returned.
std::vector<std::wstring> stateOf(const std::string& scenario) {
    sim::SimMachine m;
    std::wstring error;
    EXPECT_TRUE(sim::loadScenario(m, scenario, POS_SCENARIO_DIR, error)) << wideToUtf8(error);
    return sim::describeMachineState(m);
}

// One round trip: scenario text goes into a machine and straight back out as text.
std::string rewritten(const std::string& scenario) {
    sim::SimMachine m;
    std::wstring error;
    EXPECT_TRUE(sim::loadScenario(m, scenario, POS_SCENARIO_DIR, error)) << wideToUtf8(error) << "\n" << scenario;
    return sim::writeScenario(m);
}

TEST(ScenarioWriterTest, EveryScenarioWrittenAndLoadedAgainGivesTheSameTextAndState) {
    int files = 0;
    // Scenarios are read from POS_SCENARIO_DIR, and only .xml files count.
    for (const auto& entry : std::filesystem::directory_iterator(POS_SCENARIO_DIR)) {
        if (entry.path().extension() != ".xml") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        sim::SimMachine original;
        std::wstring error;
        ASSERT_TRUE(sim::loadScenarioFile(original, entry.path().string(), error)) << wideToUtf8(error);
        // first is the writer's text for the hand-written file. Loading and writing it again must
        // give the same text, which must then stay fixed, and the state loaded from first must
        // match the original's.
        const std::string first = sim::writeScenario(original);
        const std::string second = rewritten(first);
        EXPECT_EQ(first, second);
        EXPECT_EQ(rewritten(second), second);
        EXPECT_EQ(sim::describeMachineState(original), stateOf(first));
    }
    // Guards against an empty or missing folder, where the loop would pass without checking
    // anything.
    EXPECT_GT(files, 10) << "the scenarios folder was not found";
}

TEST(ScenarioWriterTest, WhatTheProgramChangedIsWrittenBytesAndAll) {
    sim::SimMachine m;
    std::wstring error;
    ASSERT_TRUE(sim::loadScenario(m, R"(<machine>
        <os architecture="x64"/>
        <spooler><driver name="RX-POS58" environment="Windows x64"/></spooler>
        <spoolerports><port name="USB001"/><port name="IP_10.0.0.9" address="10.0.0.9" tcpport="9101"/></spoolerports>
        <services><service name="Spooler"/><service name="PrintNotify" dependson="Spooler"/></services>
      </machine>)", ".", error)) << wideToUtf8(error);
    Platform& p = m.platform();
    PrinterInfo2 printer;
    // The quotes, the ampersand and the angle brackets in the name have to survive being written
    // into XML and read back.
    printer.printerName = L"RX-POS58 \"front\" & <back>";
    printer.driverName = L"RX-POS58";
    printer.portName = L"USB001";
    printer.printProcessor = L"WinPrint";
    ASSERT_EQ(p.spooler.addPrinter(printer), err::kSuccess);
    ASSERT_EQ(p.spooler.setDefaultPrinter(printer.printerName), err::kSuccess);
    // A log with its byte-order mark and line ends, and a binary file.
    std::unique_ptr<OpenFolder> folder;
    ASSERT_EQ(openFolderPath(p.fileSystem, L"C:\\ProgramData\\Corvalen", MissingLevels::Create, folder),
              err::kSuccess);
    // The byte-order mark, CR, LF, tab and quote here, and the & and < in the second file, must
    // all come back byte for byte.
    const std::vector<std::uint8_t> log = {0xEF, 0xBB, 0xBF, 'a', '\r', '\n', 'b', '\t', '"'};
    ASSERT_EQ(writeFileInPlace(*folder, L"install.log", log), err::kSuccess);
    const std::vector<std::uint8_t> text = {'x', '\r', '\n', '&', '<', '\t'};
    ASSERT_EQ(writeFileInPlace(*folder, L"notes.txt", text), err::kSuccess);
    folder.reset();
    std::unique_ptr<ServiceManager> manager;
    std::unique_ptr<ServiceHandle> spooler;
    ASSERT_EQ(p.serviceControl.openManager(svc::kManagerAllAccess, manager), err::kSuccess);
    ASSERT_EQ(manager->openService(L"PrintNotify", svc::kServiceAllAccess, spooler), err::kSuccess);
    ASSERT_TRUE(spooler->control(svc::kControlStop).ok());
    p.clock.sleep(60000);

    const std::string saved = sim::writeScenario(m);
    sim::SimMachine loaded;
    ASSERT_TRUE(sim::loadScenario(loaded, saved, ".", error)) << wideToUtf8(error) << "\n" << saved;
    // The loaded machine must describe the same state and hold the same file bytes, default
    // printer and TCP port number. It must also write the identical text again.
    EXPECT_EQ(sim::describeMachineState(loaded), sim::describeMachineState(m));
    EXPECT_EQ(sim::simFileContent(loaded, L"C:\\ProgramData\\Corvalen\\install.log"), log);
    EXPECT_EQ(sim::simFileContent(loaded, L"C:\\ProgramData\\Corvalen\\notes.txt"), text);
    EXPECT_EQ(loaded.spooler.defaultPrinter, printer.printerName);
    EXPECT_EQ(loaded.spoolerPorts.tcpRecords.at(L"IP_10.0.0.9").portNumber, 9101u);
    EXPECT_EQ(sim::writeScenario(loaded), saved);
}

TEST(ScenarioWriterTest, StateTextShowsNoHistory) {
    // The same machine, reached by different roads, prints the same text:
    // the order things were made in, the service requests, the clock and a
    // time stamp in a moved-aside name do not show.
    auto make = [](std::uint32_t sleep, const wchar_t* stamp, bool reversed) {
        auto m = std::make_unique<sim::SimMachine>();
        std::wstring error;
        EXPECT_TRUE(sim::loadScenario(*m, R"(<machine><spooler>
            <driver name="A" environment="Windows x64"/><driver name="B" environment="Windows x64"/></spooler>
            </machine>)", ".", error));
        // Swapping the two drivers after loading gives the same set in the other order.
        if (reversed) std::swap(m->spooler.drivers[0], m->spooler.drivers[1]);
        m->platform().clock.sleep(sleep);
        sim::addSimFolder(*m, std::wstring(L"C:\\Program Files (x86)\\Corvalen\\TSPLDriver.moved-") + stamp);
        return m;
    };
    // one and two differ in all three ways at once, so equal texts show that none of these
    // differences reaches the state text.
    auto one = make(0, L"20261213-090503", false);
    auto two = make(123456, L"20270101-235959-2", true);
    EXPECT_EQ(sim::describeMachineState(*one), sim::describeMachineState(*two));
}

TEST(PowerCutTest, TheCutCallAndEveryLaterOneFailAndTheMachineIsKeptAsTheCutLeftIt) {
    sim::SimMachine m;
    std::wstring error;
    ASSERT_TRUE(sim::loadScenario(m, R"(<machine><os architecture="x64"/>
        <spooler><driver name="RX-POS58" environment="Windows x64"/></spooler></machine>)", ".", error));
    Platform& p = m.platform();
    std::unique_ptr<NamedLock> lock;
    ASSERT_EQ(p.session.acquireNamedLock(L"install", lock), err::kSuccess);
    // The count starts at construction, so the lock taken above is not counted. Adding First is
    // call 1, and adding Second is call 2, the one that is cut.
    sim::SimPowerCut cut(m, 2);  // counted from here
    PrinterInfo2 first;
    first.printerName = L"First";
    first.driverName = L"RX-POS58";
    first.portName = L"USB001";
    first.printProcessor = L"WinPrint";
    ASSERT_EQ(p.spooler.addPrinter(first), err::kSuccess);  // call 1
    // The machine as written just before the cut; machineAtCut must later equal it.
    const std::string before = sim::writeScenario(m);
    EXPECT_FALSE(cut.happened());
    PrinterInfo2 second = first;
    second.printerName = L"Second";
    EXPECT_EQ(p.spooler.addPrinter(second), sim::SimFaults::kMachineOff);  // call 2: the cut
    EXPECT_EQ(p.spooler.setDefaultPrinter(L"First"), sim::SimFaults::kMachineOff);
    // Calls after the cut fail too, whatever part of the platform they reach.
    EXPECT_FALSE(p.fileSystem.systemDirectory().ok());
    EXPECT_TRUE(cut.happened());
    // call() names the cut operation and its subject.
    EXPECT_EQ(cut.call(), L"AddPrinterW Second");
    // The cut call changed nothing: there is still one printer and no default.
    EXPECT_EQ(m.spooler.printers.size(), 1u);
    EXPECT_TRUE(m.spooler.defaultPrinter.empty());

    // The machine as the cut left it: the first printer, and the program's
    // lock gone with the program.
    lock.reset();
    EXPECT_EQ(cut.machineAtCut(), before);
    // Given the cut, savedMachine returns the machine as the cut left it.
    EXPECT_EQ(sim::savedMachine(m, &cut), before);
    sim::SimMachine after;
    ASSERT_TRUE(sim::loadScenario(after, cut.machineAtCut(), ".", error)) << wideToUtf8(error);
    const auto state = sim::describeMachineState(after);
    EXPECT_NE(std::find(state.begin(), state.end(), L"printer \"First\" driver \"RX-POS58\" port \"USB001\""),
              state.end());
    EXPECT_EQ(state.back(), L"lock free");
}

TEST(PowerCutTest, ARunThatEndsFirstIsNotCut) {
    sim::SimMachine m;
    // The single call below never reaches a budget of 50 calls, so machineAtCut stays empty and
    // savedMachine falls back to writing the live machine.
    sim::SimPowerCut cut(m, 50);
    EXPECT_TRUE(m.platform().fileSystem.systemDirectory().ok());
    EXPECT_FALSE(cut.happened());
    EXPECT_TRUE(cut.machineAtCut().empty());
    EXPECT_EQ(sim::savedMachine(m, &cut), sim::writeScenario(m));
}

}  // namespace
}  // namespace pos
