// The print UI command lines.
#include <gtest/gtest.h>

#include "output/print_ui.h"
#include "platform/sim/sim_machine.h"

namespace pos {
namespace {

// Runs the three commands on one printer name and checks every shell start they record; the name
// holds blanks, so the quoting inside each expected parameter string matters.
TEST(PrintUiTest, EachCommandStartsRundll32WithItsParameters) {
    sim::SimMachine machine;
    int ownerObject = 0;
    const OwnerWindow owner{&ownerObject};
    // A table of function pointers lets the three commands share one set of checks; runs are
    // recorded in call order, so runs[i] belongs to cases[i].
    struct Case {
        bool (*run)(FileSystem&, Shell&, std::wstring_view, OwnerWindow);
        const wchar_t* parameters;
    };
    const Case cases[] = {
        {OpenPrinterProperties, L" printui.dll, PrintUIEntry /p /n\"POS Printer 58\" "},
        {OpenPrintingPreferences, L" printui.dll, PrintUIEntry /e /n\"POS Printer 58\" "},
        {PrintSpoolerTestPage, L" printui.dll, PrintUIEntry /k /n\"POS Printer 58\" "},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.run(machine.platform().fileSystem, machine.platform().shell, L"POS Printer 58", owner));
    ASSERT_EQ(machine.shell.runs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& r = machine.shell.runs[i];
        EXPECT_EQ(r.parameters, cases[i].parameters);
        // By its full path, in the system folder: never a rundll32.exe
        // that happens to lie in the current folder.
        EXPECT_EQ(r.file, L"C:\\Windows\\system32\\rundll32.exe");
        EXPECT_EQ(r.directory, L"C:\\Windows\\system32");
        EXPECT_EQ(r.verb, L"open");
        EXPECT_EQ(r.show, 1);
        // The owner handle reaches the shell start as the very pointer it wraps, and the command
        // returns without waiting for the started process.
        EXPECT_EQ(r.ownerWindow, &ownerObject);
        EXPECT_FALSE(r.waited);
    }
    // Each of the three command constants in printui has the same length, 37 characters.
    for (const auto f : {printui::kProperties, printui::kPreferences, printui::kTestPage}) EXPECT_EQ(f.size(), 37u);
    // The name with blanks reached the print UI as one argument.
    EXPECT_EQ(machine.shell.runs[0].outcome, L"no printer POS Printer 58");
}

// Two test-page requests for one printer give two separate starts, each recorded, not merged into
// one.
TEST(PrintUiTest, TwoTestPagesAreTwoProcessesAndFailuresStayQuiet) {
    sim::SimMachine machine;
    PrinterInfo2 p;
    p.printerName = L"RX-POS58";
    machine.spooler.printers.push_back(p);
    EXPECT_TRUE(PrintSpoolerTestPage(machine.platform().fileSystem, machine.platform().shell, L"RX-POS58", {}));
    EXPECT_TRUE(PrintSpoolerTestPage(machine.platform().fileSystem, machine.platform().shell, L"RX-POS58", {}));
    EXPECT_EQ(machine.shell.runs.size(), 2u);
    EXPECT_EQ(machine.shell.testPages, (std::vector<std::wstring>{L"RX-POS58", L"RX-POS58"}));
    // With this fault rule on ShellExecuteExW in place, the properties call still returns true,
    // yet no third run is recorded: a start that fails is not reported back to the caller.
    machine.faults.add(sim::FaultRule{L"ShellExecuteExW", L"", 2, -1, 0});
    EXPECT_TRUE(OpenPrinterProperties(machine.platform().fileSystem, machine.platform().shell, L"RX-POS58", {}));
    EXPECT_EQ(machine.shell.runs.size(), 2u);
}

// A name holding a double quote is refused by all three commands before the shell is reached, so
// nothing at all is recorded.
TEST(PrintUiTest, ANameWithAQuoteStartsNothing) {
    sim::SimMachine machine;
    // Unescaped, the quote would end the name and pass "/q" to the print UI.
    for (const auto run : {OpenPrinterProperties, OpenPrintingPreferences, PrintSpoolerTestPage})
        EXPECT_FALSE(run(machine.platform().fileSystem, machine.platform().shell, L"POS\" /q \"x", {}));
    EXPECT_TRUE(machine.shell.runs.empty());
}

}  // namespace
}  // namespace pos
