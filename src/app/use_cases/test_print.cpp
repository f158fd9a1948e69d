#include "app/use_cases/test_print.h"

#include <memory>

#include "app/app_context.h"
#include "output/port_output.h"
#include "output/status_readback.h"
#include "output/test_documents.h"

namespace pos {
namespace {

// The receipts are Chinese when the current language is registered as
// Chinese; an unregistered language falls back to English.
ReceiptLanguage receiptLanguage(const AppContext& app) {
    const auto it = app.languages.find(app.languageId);
    if (it != app.languages.end() && it->second.langId == kLangChinese) return ReceiptLanguage::Chinese;
    return ReceiptLanguage::English;
}

}  // namespace

std::vector<std::uint8_t> testPrintBytes(AppContext& app, int modelId, bool selfTest) {
    std::vector<std::uint8_t> bytes;
    if (selfTest) BuildSelfTestBytes(bytes, modelId);
    else BuildTestDocumentBytes(bytes, modelId, receiptLanguage(app), app.clock());
    return bytes;
}

JobOutcomePtr startTestPrint(AppContext& app, const PortEntry& port, std::vector<std::uint8_t> bytes, int modelId,
                             PortSendDone done) {
    PortSendJob job{port, std::move(bytes), statusQueryOfModel(modelId), app.lastTestPrint,
                    LoadStatusTexts([&app](std::wstring_view id) { return app.text(id); })};
    Platform& os = app.platform();
    return StartPortSendJob(app.jobs, std::move(job), portOutputOf(os.deviceIo, os.sockets, os.spoolerPorts),
                            std::move(done));
}

Result<TestPrintEnd> runTestPrint(AppContext& app, const TestPrintRequest& request, std::chrono::milliseconds limit) {
    using R = Result<TestPrintEnd>;
    const PortEntry* port = nullptr;
    for (const PortEntry& p : app.ports)
        if (p.name == request.portName) port = &p;
    if (!port) return R::refusal(err::kInvalidParameter, L"cli.error.port", request.portName);
    // The job writes the outcome before it counts as finished, and nothing
    // reads it before then.
    auto told = std::make_shared<PortSendOutcome>();
    const JobOutcomePtr job = startTestPrint(app, *port, testPrintBytes(app, request.modelId, request.selfTest),
                                             request.modelId, [told](const PortSendOutcome& o) { *told = o; });
    (void)waitForSuccess(job, limit);
    if (!job || !job->finished()) return R::success(TestPrintEnd{});
    std::wstring sentence = outcomeSentence(*told, [&app](std::wstring_view id) { return app.text(id); });
    return R::success(TestPrintEnd{true, *told, std::move(sentence)});
}

}  // namespace pos
