#include "output/port_send_job.h"

#include <memory>
#include <system_error>
#include <thread>

namespace pos {

bool RunPortSendJob(const PortSendJob& job, const PortOutput& output, const SendFailureReport& report) noexcept {
    if (SendToPort(output, job.port, job.bytes)) return true;
    report.boxes.show(job.owner, report.text, report.caption, tk::mb::kIconInformation);
    return false;
}

namespace {

struct SendTask {
    PortSendJob job;
    PortOutput output;
    SendFailureReport report;
    std::shared_ptr<JobOutcome> done = std::make_shared<JobOutcome>();
};

}  // namespace

JobOutcomePtr StartPortSendJob(PortSendJob job, PortOutput output, SendFailureReport report) {
    auto task = std::make_shared<SendTask>(SendTask{std::move(job), std::move(output), std::move(report)});
    JobOutcomePtr outcome = task->done;
    try {
        std::thread([task] { task->done->finish(RunPortSendJob(task->job, task->output, task->report)); }).detach();
    } catch (const std::system_error&) {
        // No thread to send with: the print failed, and the user hears so.
        task->report.boxes.show(task->job.owner, task->report.text, task->report.caption, tk::mb::kIconInformation);
        task->done->finish(false);
    }
    return outcome;
}

}  // namespace pos
