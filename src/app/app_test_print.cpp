// The port page's test printing as operations of the application context:
// building testData, handing a copy to a send job and telling the user the
// sentence the job's outcome names, in a box of the boxes the caller gave.
#include <map>
#include <memory>

#include "app/app_context.h"
#include "app/use_cases/test_print.h"
#include "output/port_send_job.h"
#include "output/status_readback.h"
#include "toolkit/message_box.h"

namespace pos {
namespace {

// The texts of a test print's sentences by id.
using TestPrintTexts = std::map<std::wstring, std::wstring, std::less<>>;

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
    // The sentences the send may end with, copied here on the UI thread.
    auto texts = std::make_shared<TestPrintTexts>();
    for (std::wstring_view id : {sendtext::kWriteFailed, sendtext::kHostNotFound, sendtext::kHostLookupTimeout,
                                 std::wstring_view(L"tip.dlgtitle")})
        texts->emplace(id, text(id));
    for (PrinterState state : everyPrinterState()) texts->emplace(statusTextId(state), text(statusTextId(state)));
    // The worker tells the user through the boxes it was given, owned by the
    // main window.
    PortSendDone done = [boxes, texts, owner = mainWindow](const PortSendOutcome& outcome) {
        if (outcome.textId.empty()) return;
        const auto lookup = [&texts](std::wstring_view id) {
            const auto it = texts->find(id);
            return it == texts->end() ? std::wstring() : it->second;
        };
        boxes->show(owner, outcomeSentence(outcome, lookup), lookup(L"tip.dlgtitle"), tk::mb::kIconInformation);
    };
    return startTestPrint(*this, ports[static_cast<std::size_t>(selectedPort)], testData, settings.listModelId,
                          std::move(done));
}

JobOutcomePtr AppContext::buildTestDocument(int selectedPort, std::shared_ptr<tk::MessageBoxes> boxes) {
    testData = testPrintBytes(*this, settings.listModelId, false);
    return sendTestData(selectedPort, std::move(boxes));
}

JobOutcomePtr AppContext::buildSelfTest(int selectedPort, std::shared_ptr<tk::MessageBoxes> boxes) {
    testData = testPrintBytes(*this, settings.listModelId, true);
    return sendTestData(selectedPort, std::move(boxes));
}

}  // namespace pos
