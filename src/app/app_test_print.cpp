// The port page's test printing as operations of the application context:
// building testData and handing a copy to a send job.
#include "app/app_context.h"
#include "output/port_output.h"
#include "output/port_send_job.h"
#include "output/status_readback.h"
#include "output/test_documents.h"

namespace pos {
namespace {

// The receipts are Chinese when the current language is registered as
// Chinese; an unregistered language falls back to English.
ReceiptLanguage receiptLanguage(const AppContext& context) {
    const auto it = context.languages.find(context.languageId);
    if (it != context.languages.end() && it->second.langId == kLangChinese) return ReceiptLanguage::Chinese;
    return ReceiptLanguage::English;
}

// Boxes the caller keeps alive itself, as a pointer that owns nothing.
std::shared_ptr<tk::MessageBoxes> unowned(tk::MessageBoxes& boxes) {
    return std::shared_ptr<tk::MessageBoxes>(std::shared_ptr<void>(), &boxes);
}

}  // namespace

JobOutcomePtr AppContext::sendTestData(int selectedPort, tk::MessageBoxes& boxes) {
    return sendTestData(selectedPort, unowned(boxes));
}

JobOutcomePtr AppContext::buildTestDocument(int selectedPort, tk::MessageBoxes& boxes) {
    return buildTestDocument(selectedPort, unowned(boxes));
}

JobOutcomePtr AppContext::buildSelfTest(int selectedPort, tk::MessageBoxes& boxes) {
    return buildSelfTest(selectedPort, unowned(boxes));
}

JobOutcomePtr AppContext::sendTestData(int selectedPort, std::shared_ptr<tk::MessageBoxes> boxes) {
    if (!boxes || selectedPort < 0 || static_cast<std::size_t>(selectedPort) >= ports.size()) return {};
    PortSendJob job{ports[static_cast<std::size_t>(selectedPort)], testData, mainWindow,
                    statusQueryOfModel(settings.listModelId), lastTestPrint};
    SendFailureReport report{*boxes, text(L"tip.writedatafailandcheckedport"), text(L"tip.dlgtitle"),
                             LoadStatusTexts([this](std::wstring_view id) { return text(id); }),
                             text(L"tip.hostnotfound"), text(L"tip.hostlookuptimeout"), boxes};
    Platform& os = platform();
    return StartPortSendJob(jobs, std::move(job), portOutputOf(os.deviceIo, os.sockets, os.spoolerPorts),
                            std::move(report));
}

JobOutcomePtr AppContext::buildTestDocument(int selectedPort, std::shared_ptr<tk::MessageBoxes> boxes) {
    BuildTestDocumentBytes(testData, settings.listModelId, receiptLanguage(*this), platform().clock);
    return sendTestData(selectedPort, std::move(boxes));
}

JobOutcomePtr AppContext::buildSelfTest(int selectedPort, std::shared_ptr<tk::MessageBoxes> boxes) {
    BuildSelfTestBytes(testData, settings.listModelId);
    return sendTestData(selectedPort, std::move(boxes));
}

}  // namespace pos
