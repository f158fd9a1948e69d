#include "ui/popups/pop_add_net.h"

#include <system_error>
#include <thread>

#include "app/app_context.h"
#include "ports/network_ports.h"
#include "ports/port_inventory.h"
#include "toolkit/window/system_messages.h"
#include "ui/popups/network_port_input.h"

namespace pos {
namespace {

constexpr wchar_t kName[] = L"edit_portname";
constexpr wchar_t kAddress[] = L"edit_portaddr";
constexpr wchar_t kPortNumber[] = L"edit_portnumber";

// Runs the test on a detached worker that keeps the shared state alive;
// false (flag released) when no thread could be started.
bool startTestWorker(std::shared_ptr<ConnectionTestPopup> test, std::wstring portText, Sockets& sockets,
                     ConnectionTestReport report) {
    try {
        std::thread([test, address = test->address, portText = std::move(portText), &sockets,
                     report = std::move(report)] {
            (void)TestNetworkConnection(*test, address, portText, sockets, report);
        }).detach();
    } catch (const std::system_error&) {
        test->testRunning = false;
        return false;
    }
    return true;
}

}  // namespace

CPopAddNet::CPopAddNet(PopupContext context, std::wstring& portName)
    : PopupWindow(context, /*endsProgramOnSysClose=*/true), result_(portName) {}

bool CPopAddNet::createWindow(tk::WindowHandle owner) {
    return createCentred(owner, L"", tk::wm::kWsPopup | tk::wm::kWsVisible, tk::wm::kWsExToolWindow | tk::wm::kWsExTopmost);
}

void CPopAddNet::initWindow() {
    test_->window = handle();
    setControlText(kName, std::wstring(L"IP_") + kSamplePrinterAddress);
    setControlText(kAddress, kSamplePrinterAddress);
    setControlText(kPortNumber, L"9100");
}

void CPopAddNet::onClick(tk::Notification& n) {
    if (n.senderIs(L"btn_port_cancel")) close(0);
    else if (n.senderIs(L"btn_port_testconnect")) testConnection();
    else if (n.senderIs(L"btn_port_add")) addPort();
    else PopupWindow::onClick(n);
}

bool CPopAddNet::fieldsAreGood(bool withName) {
    std::optional<std::wstring_view> problem;
    if (withName) problem = checkNetworkPortName(controlText(kName));
    if (!problem) problem = checkPrinterAddress(controlText(kAddress));
    if (!problem) problem = checkTcpPortText(controlText(kPortNumber));
    if (problem) showTip(*problem);
    return !problem;
}

void CPopAddNet::testConnection() {
    if (test_->testRunning) return;
    if (!fieldsAreGood(/*withName=*/false)) return;
    // Claimed here, on the UI thread, so two quick presses start one test.
    if (test_->testRunning.exchange(true)) return;
    test_->address = controlText(kAddress);
    (void)startTestWorker(test_, controlText(kPortNumber), app().platform().sockets,
                          connectionTestReport(app(), boxes()));
}

void CPopAddNet::addPort() {
    if (!fieldsAreGood(/*withName=*/true)) return;
    const std::wstring name = controlText(kName);
    if (PortExists(app().platform(), name)) {
        showTip(L"tip.addlanportfail2");
        return;
    }
    const std::uint16_t port = tcpPortOfText(controlText(kPortNumber)).value_or(0);
    if (!AddNetworkPort(app().platform(), name, controlText(kAddress), port)) {
        showTip(L"tip.addlanportfail");
        return;
    }
    result_ = name;
    close(1);
}

}  // namespace pos
