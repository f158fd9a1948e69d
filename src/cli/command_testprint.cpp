// /testprint: the wizard's test document or self-test written straight to
// the port; the exit code follows the printer's answer.
#include <chrono>
#include <memory>

#include "cli/command_checks.h"
#include "cli/command_run.h"
#include "cli/exit_codes.h"
#include "output/port_send_job.h"
#include "output/printer_status.h"

namespace pos::cli {
namespace {

// A send's failure report goes to the console (or a box when there is none).
class OutputBoxes final : public tk::MessageBoxes {
public:
    explicit OutputBoxes(const CommandOutput& out) : out_(out) {}
    int show(tk::WindowHandle, const std::wstring& text, const std::wstring&, std::uint32_t) override {
        out_.tell(text);
        return 1;
    }

private:
    CommandOutput out_;
};

constexpr auto kSendLimit = std::chrono::minutes(2);

// 0 when the printer can print (ready, nearly out of paper, printing), the
// code of its state otherwise; 1603 when the bytes did not leave or the send
// did not end in time.
int exitCodeOfAnswer(const JobOutcomePtr& outcome) {
    (void)waitForSuccess(outcome, kSendLimit);
    if (!outcome || !outcome->finished() || outcome->detail() == kNotSent) return exitcode::kFailure;
    const auto state = static_cast<PrinterState>(outcome->detail());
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
    bool createNewPort = false;
    if (auto e = checkModel(o, out, false)) return *e;
    if (auto e = checkPort(o, out, createNewPort, true)) return *e;
    if (createNewPort) {
        if (!out.session().elevated()) {
            out.tell(c.text(L"tip.needadmin"));
            return exitcode::kElevationRequired;
        }
        if (auto e = createPort(o, out)) return *e;
        // The new port is checked again by its name alone: with its address
        // it would now count as an existing port given one.
        CommandOptions created;
        created.port = o.port;
        bool exists = false;
        if (auto e = checkPort(created, out, exists, true)) return *e;
    }
    int row = -1;
    for (std::size_t i = 0; i < c.ports.size(); ++i)
        if (c.ports[i].name == o.port) row = static_cast<int>(i);
    c.settings.listModelId = *o.model;
    // The send keeps its boxes: one that outlasts the wait still reports
    // through them.
    auto boxes = std::make_shared<OutputBoxes>(out);
    const JobOutcomePtr outcome = o.selfTest ? c.buildSelfTest(row, boxes) : c.buildTestDocument(row, boxes);
    return exitCodeOfAnswer(outcome);
}

}  // namespace pos::cli
