#include "output/port_send_job.h"

#include <memory>

#include "base/text.h"
#include "output/status_readback.h"

namespace pos {

const std::wstring& StatusTexts::of(PrinterState state) const noexcept {
    static const std::wstring kNone;
    for (const auto& [s, text] : byState)
        if (s == state) return text;
    return kNone;
}

StatusTexts LoadStatusTexts(const std::function<std::wstring(std::wstring_view)>& text) {
    StatusTexts texts;
    for (PrinterState state : everyPrinterState()) texts.byState.emplace_back(state, text(statusTextId(state)));
    return texts;
}

namespace {

void note(const PortSendJob& job, std::wstring_view what) noexcept {
    if (!job.record) return;
    try {
        job.record->set(L"port " + job.port.name + L" - " + std::wstring(what));
    } catch (...) {
        // Only the report misses the line.
    }
}

}  // namespace

bool RunPortSendJob(const PortSendJob& job, const PortOutput& output, const SendFailureReport& report,
                    int* answer) noexcept {
    const auto tell = [answer](int a) {
        if (answer) *answer = a;
    };
    note(job, L"sending");
    NetworkSendFailure why;
    if (!SendToPort(output, job.port, job.bytes, &why)) {
        tell(kNotSent);
        note(job, L"the bytes could not be sent");
        std::wstring text;
        try {
            text = why.nameNotFound && !report.nameNotFound.empty()   ? fillFormat(report.nameNotFound, why.host)
                   : why.nameTimedOut && !report.nameTimedOut.empty() ? fillFormat(report.nameTimedOut, why.host)
                                                                      : report.text;
        } catch (...) {
        }
        report.boxes.show(job.owner, text.empty() ? report.text : text, report.caption, tk::mb::kIconInformation);
        return false;
    }
    if (job.statusQuery == StatusQuery::None) {
        tell(static_cast<int>(PrinterState::NotSupported));
        note(job, L"sent; the model has no status request");
        return true;
    }
    // Bytes that left the port are no proof of a print: the printer says.
    const PrinterState state = ReadPrinterStatus(output, job.port, job.statusQuery);
    tell(static_cast<int>(state));
    try {
        note(job, L"sent; printer state " + std::to_wstring(static_cast<int>(state)) + L": " + report.status.of(state));
    } catch (...) {
    }
    report.boxes.show(job.owner, report.status.of(state), report.caption, tk::mb::kIconInformation);
    return printerStateIsGood(state);
}

namespace {

struct SendTask {
    PortSendJob job;
    PortOutput output;
    SendFailureReport report;
    std::shared_ptr<JobOutcome> done = std::make_shared<JobOutcome>();
};

}  // namespace

JobOutcomePtr StartPortSendJob(JobRunner& jobs, PortSendJob job, PortOutput output, SendFailureReport report) {
    auto task = std::make_shared<SendTask>(SendTask{std::move(job), std::move(output), std::move(report)});
    JobOutcomePtr outcome = task->done;
    if (jobs.start([task](const StopToken&) {
            int answer = kNotSent;
            const bool succeeded = RunPortSendJob(task->job, task->output, task->report, &answer);
            task->done->finish(succeeded, answer);
        }) == JobRunner::kNoJob) {
        // No thread to send with: the print failed, and the user hears so.
        task->report.boxes.show(task->job.owner, task->report.text, task->report.caption, tk::mb::kIconInformation);
        task->done->finish(false, kNotSent);
    }
    return outcome;
}

}  // namespace pos
