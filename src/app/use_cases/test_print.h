// A test print without the spooler: the model's test document or its
// self-test command written straight to a port, the printer asked for its
// state afterwards when the model can answer.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "base/job_outcome.h"
#include "base/result.h"
#include "output/port_send_job.h"

namespace pos {

class AppContext;

struct TestPrintRequest {
    int modelId = 0;
    std::wstring portName;  // a port of the context's list (readPorts)
    bool selfTest = false;  // the printer's self-test instead of the test document
};

struct TestPrintEnd {
    bool finished = false;    // the send ended within the limit
    PortSendOutcome outcome;  // what it came to, once finished
    std::wstring sentence;    // what the user is told, in the current language; empty: nothing
};

// The bytes of the model's test document (the receipt in the current
// language) or of its self-test command.
[[nodiscard]] std::vector<std::uint8_t> testPrintBytes(AppContext& app, int modelId, bool selfTest);

// Starts the send of `bytes` to `port` on the context's jobs, the answer
// asked as the model allows and recorded as the last test print; `done`
// is told the outcome on the job's thread.
JobOutcomePtr startTestPrint(AppContext& app, const PortEntry& port, std::vector<std::uint8_t> bytes, int modelId,
                             PortSendDone done);

// Sends the request's document and waits up to `limit` for the send and
// the printer's answer. Refused with 87 ("cli.error.port") when the port is
// not in the context's list.
[[nodiscard]] Result<TestPrintEnd> runTestPrint(AppContext& app, const TestPrintRequest& request,
                                                std::chrono::milliseconds limit);

}  // namespace pos
