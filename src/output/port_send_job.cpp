/*
 * Runs one test print to a port and turns the result into a PortSendOutcome. RunPortSendJob sends
 * the bytes and, when the job has a status query, reads the printer's state back, noting each step
 * on the job's record. StartPortSendJob moves the job into a shared task that runs on a JobRunner
 * job. That job tells `done` and then finishes the JobOutcome the caller already holds. When no
 * job starts, the same two steps run at once on the calling thread with a not-sent outcome.
 */
#include "output/port_send_job.h"

#include <memory>

#include "base/text.h"
#include "output/status_readback.h"

namespace pos {

const std::wstring& StatusTexts::of(PrinterState state) const noexcept {
    static const std::wstring kNone;
    // The first matching pair wins. A state never loaded gets the static empty string, so the
    // returned reference stays valid.
    for (const auto& [s, text] : byState)
        if (s == state) return text;
    return kNone;
}

StatusTexts LoadStatusTexts(const std::function<std::wstring(std::wstring_view)>& text) {
    StatusTexts texts;
    // Loads one sentence per state, in everyPrinterState's order.
    for (PrinterState state : everyPrinterState()) texts.byState.emplace_back(state, text(statusTextId(state)));
    return texts;
}

bool PortSendOutcome::succeeded() const noexcept {
    if (!sent) return false;
    // Once sent is true, answer holds a PrinterState cast to int. NotSupported, meaning nothing
    // was asked, counts as success.
    const auto state = static_cast<PrinterState>(answer);
    return state == PrinterState::NotSupported || printerStateIsGood(state);
}

PortSendOutcome notSentOutcome() noexcept {
    PortSendOutcome outcome;
    outcome.textId = sendtext::kWriteFailed;
    return outcome;
}

std::wstring outcomeSentence(const PortSendOutcome& outcome, const std::function<std::wstring(std::wstring_view)>& text) {
    if (outcome.textId.empty()) return {};
    std::wstring sentence = text(outcome.textId);
    // The argument fills the sentence only when text was found. An empty text falls through to the
    // fallback id.
    if (!sentence.empty() && outcome.textArgument) sentence = fillFormat(sentence, *outcome.textArgument);
    if (sentence.empty() && !outcome.fallbackTextId.empty()) sentence = text(outcome.fallbackTextId);
    return sentence;
}

namespace {

void note(const PortSendJob& job, std::wstring_view what) noexcept {
    if (!job.record) return;
    try {
        // Building the line may throw; catching it keeps the function noexcept.
        job.record->set(L"port " + job.port.name + L" - " + std::wstring(what));
    } catch (...) {
        // Only the report misses the line.
    }
}

}  // namespace

PortSendOutcome RunPortSendJob(const PortSendJob& job, const PortOutput& output) noexcept {
    PortSendOutcome outcome;
    note(job, L"sending");
    SendFailure why;
    if (!SendToPort(output, job.port, job.bytes, &why)) {
        note(job, L"the bytes could not be sent");
        outcome.error = why.error;
        outcome.textId = sendtext::kWriteFailed;
        // A host name that is unknown or timed out replaces the generic write sentence with its
        // own.
        if (why.nameNotFound || why.nameTimedOut) {
            // The name's own sentence; the write failure when the language has none.
            outcome.textId = why.nameNotFound ? sendtext::kHostNotFound : sendtext::kHostLookupTimeout;
            outcome.fallbackTextId = sendtext::kWriteFailed;
            // Copying the name may throw. The outcome then reverts to the plain write failure,
            // since the host sentence would be left with its %s unfilled.
            try {
                outcome.textArgument = why.host;
            } catch (...) {
                outcome.textId = sendtext::kWriteFailed;
                outcome.fallbackTextId = {};
            }
        }
        return outcome;
    }
    outcome.sent = true;
    if (job.statusQuery == StatusQuery::None) {
        // With textId left empty the user is told nothing, and succeeded() is true.
        outcome.answer = static_cast<int>(PrinterState::NotSupported);
        note(job, L"sent; the model has no status request");
        return outcome;
    }
    // Bytes that left the port are no proof of a print: the printer says.
    const PrinterState state = ReadPrinterStatus(output, job.port, job.statusQuery);
    outcome.answer = static_cast<int>(state);
    outcome.textId = statusTextId(state);
    try {
        note(job, L"sent; printer state " + std::to_wstring(static_cast<int>(state)) + L": " + job.recordTexts.of(state));
    } catch (...) {
    }
    return outcome;
}

namespace {

struct SendTask {
    PortSendJob job;
    PortOutput output;
    PortSendDone done;
    std::shared_ptr<JobOutcome> outcome = std::make_shared<JobOutcome>();
};

void tell(const PortSendDone& done, const PortSendOutcome& outcome) noexcept {
    if (!done) return;
    try {
        done(outcome);
    } catch (...) {
        // The user misses the sentence; the outcome still finishes.
    }
}

}  // namespace

JobOutcomePtr StartPortSendJob(JobRunner& jobs, PortSendJob job, PortOutput output, PortSendDone done) {
    // The task is shared so the lambda owns it whether it runs later or never. The outcome pointer
    // is taken out first so it is returned in either case.
    auto task = std::make_shared<SendTask>(SendTask{std::move(job), std::move(output), std::move(done)});
    JobOutcomePtr outcome = task->outcome;
    if (jobs.start([task](const StopToken&) {
            const PortSendOutcome sent = RunPortSendJob(task->job, task->output);
            // done is told before finish, so a waiter on the outcome sees it only after done has
            // returned.
            tell(task->done, sent);
            task->outcome->finish(sent.succeeded(), sent.answer);
        }) == JobRunner::kNoJob) {
        // No thread to send with: the print failed, and the user hears so.
        const PortSendOutcome notSent = notSentOutcome();
        tell(task->done, notSent);
        task->outcome->finish(false, kNotSent);
    }
    return outcome;
}

}  // namespace pos
