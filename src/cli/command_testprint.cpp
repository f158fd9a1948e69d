// /testprint: the wizard's test document or self-test written straight to
// the port; the exit code follows the printer's answer.
#include <chrono>

#include "app/use_cases/test_print.h"
#include "cli/command_checks.h"
#include "cli/command_run.h"
#include "cli/exit_codes.h"

namespace pos::cli {
namespace {

constexpr auto kSendLimit = std::chrono::minutes(2);

// 0 when the printer can print (ready, nearly out of paper, printing), the
// code of its state otherwise; 1603 when the bytes did not leave or the send
// did not end in time.
int exitCodeOfAnswer(const TestPrintEnd& end) {
    if (!end.finished || end.outcome.answer == kNotSent) return exitcode::kFailure;
    const auto state = static_cast<PrinterState>(end.outcome.answer);
    switch (state) {
        case PrinterState::Ready:
        case PrinterState::PaperNearEnd:
        case PrinterState::Printing: return exitcode::kSuccess;
        default: return exitCodeOf(state);
    }
}

}  // namespace

int runTestPrint(const CommandOptions& o, CommandOutput& out) {
    AppContext& c = out.context();
    if (const auto e = checkModel(o, out, false); !e.ok()) return refusalCode(e);
    const auto port = checkPort(o, out, true);
    if (!port.ok()) return refusalCode(port);
    std::wstring portName = port.value.name;
    if (port.value.use == PortUse::CreateNew) {
        if (!out.session().elevated()) {
            out.tell(c.text(L"tip.needadmin"));
            return exitcode::kElevationRequired;
        }
        if (const auto e = createPort(o, out); !e.ok()) return refusalCode(e);
        // The new port is checked again by its name alone: with its address
        // it would now count as an existing port given one.
        CommandOptions created;
        created.port = o.port;
        const auto made = checkPort(created, out, true);
        if (!made.ok()) return refusalCode(made);
        portName = made.value.name;
    }
    const auto printed = runTestPrint(c, TestPrintRequest{*o.model, portName, o.selfTest}, kSendLimit);
    if (!printed.ok()) {
        out.tell(c.text(printed.textId, printed.argument));
        return refusalCode(printed);
    }
    if (!printed.value.sentence.empty()) out.tell(printed.value.sentence);
    return exitCodeOfAnswer(printed.value);
}

}  // namespace pos::cli
