#include "devices/bluetooth_pairing.h"

#include <utility>

#include "devices/bluetooth_address.h"
#include "devices/bluetooth_settings.h"
#include "platform/error_text.h"

namespace pos {
namespace {

// Length in UTF-16 units, whatever the width of wchar_t.
std::size_t utf16Length(std::wstring_view text) noexcept {
    std::size_t units = 0;
    for (wchar_t c : text) units += static_cast<std::uint32_t>(c) > 0xFFFF ? 2 : 1;
    return units;
}

class PairingRun {
public:
    PairingRun(const PairingServices& services, BluetoothPairingJob& job, const StopToken& stop)
        : services_(services), job_(job), stop_(stop) {}

    void run() {
        report(services_.texts.text(L"tip.startpairbluetoothpin", job_.pin));
        std::wstring error;
        if (!PairBluetoothPrinter(services_, job_.device, job_.pin, error)) {
            report(services_.texts.text(L"tip.pairbluetoothfail") + error);
            return;
        }
        report(services_.texts.text(L"tip.pairbluetoothsuccess"));
        report(services_.texts.text(L"tip.checkedbluetoothserialservice"));

        const Outcome service = retry([this] { return serialServiceStarted(); });
        if (service != Outcome::Done) {
            if (service == Outcome::GaveUp) report(services_.texts.text(L"tip.bluetoothserialservicesfail"));
            return;
        }
        report(services_.texts.text(L"tip.bluetoothserialservicestarted"));

        const std::wstring address = FormatBluetoothAddress(job_.device.address, false);
        std::wstring port;
        const Outcome lookup = retry([&] { return job_.findSerialPort && job_.findSerialPort(address, port); });
        if (lookup != Outcome::Done) {
            if (lookup == Outcome::GaveUp) report(services_.texts.text(L"tip.getbluetoothserialportfail"));
            return;
        }
        report(services_.texts.text(L"tip.readbluetoothserialport") + port);
        if (closing()) return;
        job_.serialPort = port;
        job_.progress->storePort(port);
        job_.progress->close();
    }

private:
    enum class Outcome { Done, GaveUp, Closing };

    // Up to kPairingAttempts attempts, pausing after each failed one and
    // giving up at once when the popup is closing.
    template <class Attempt>
    Outcome retry(Attempt attempt) {
        for (int n = 0; n < kPairingAttempts; ++n) {
            if (attempt()) return Outcome::Done;
            services_.clock.sleep(kPairingRetryPauseMs);
            if (closing()) return Outcome::Closing;
        }
        return Outcome::GaveUp;
    }

    // A system without the service call counts as started, and so does an
    // answer of 87: the service is on already (a printer paired in an
    // earlier run), or the stack cannot switch it through this call; the
    // port look-up then decides.
    bool serialServiceStarted() {
        const auto result = services_.bluetooth.setSerialPortServiceState(job_.device, true);
        return !result || *result == err::kSuccess || *result == err::kInvalidParameter;
    }

    void report(const std::wstring& line) {
        if (!closing() && job_.progress) job_.progress->addInfoLine(line);
    }

    // The popup is going: it set the job's flag, or asked the runner to stop.
    bool closing() const noexcept { return job_.closing || stop_.stopRequested(); }

    const PairingServices& services_;
    BluetoothPairingJob& job_;
    StopToken stop_;
};

}  // namespace

bool IsUsableBluetoothPin(std::wstring_view pin) noexcept { return utf16Length(pin) <= Bluetooth::kMaxPinLength; }

TextSnapshot pairingTexts(const tk::ResourceManager& resources) {
    return TextSnapshot(resources, {L"tip.startpairbluetoothpin", L"tip.pairbluetoothfail", L"tip.pairbluetoothsuccess",
                                    L"tip.checkedbluetoothserialservice", L"tip.bluetoothserialservicesfail",
                                    L"tip.bluetoothserialservicestarted", L"tip.getbluetoothserialportfail",
                                    L"tip.readbluetoothserialport", L"tip.pinerror"});
}

bool PairBluetoothPrinter(const PairingServices& services, const BluetoothDeviceInfo& device, std::wstring_view pin,
                          std::wstring& errorText) {
    errorText.clear();
    if (!IsUsableBluetoothPin(pin)) {
        errorText = services.texts.text(L"tip.pinerror");
        return false;
    }
    BluetoothDeviceInfo record = device;
    const Win32Error result = services.bluetooth.authenticateDevice(record, pin);
    if (result == err::kSuccess || result == err::kNoMoreItems) return true;
    errorText = systemErrorText(services.errors, services.languageId, result);
    return false;
}

void RunBluetoothPairing(const PairingServices& services, BluetoothPairingJob& job, const StopToken& stop) {
    PairingRun(services, job, stop).run();
}

JobRunner::JobId StartBluetoothPairing(JobRunner& jobs, PairingServices services,
                                       std::shared_ptr<BluetoothPairingJob> job) {
    if (!job) return JobRunner::kNoJob;
    return jobs.start([services = std::move(services), job = std::move(job)](const StopToken& stop) {
        RunBluetoothPairing(services, *job, stop);
    });
}

std::wstring BluetoothPortForSettings(std::wstring_view portName) {
    std::wstring name(portName);
    if (!name.empty() && name.back() != L':') name += L':';
    return name;
}

}  // namespace pos
