// Shared pieces of the Bluetooth tests: a machine with printers in range, an
// application context that speaks English, and a progress popup that
// records what the pairing thread does to it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "base/text.h"
#include "devices/bluetooth_pairing.h"
#include "platform/sim/sim_machine.h"
#include "support/skin_files.h"
#include "formats/resources/resource_manager.h"
#include "ui/window_messages.h"

namespace pos::test {

inline constexpr std::uint64_t kPrinterAddress = 0x001B105A3C0Full;

inline sim::SimBluetoothDevice btDevice(std::wstring name, std::uint64_t address, std::uint32_t cod) {
    sim::SimBluetoothDevice d;
    d.info.name = std::move(name);
    d.info.address = address;
    d.info.classOfDevice = cod;
    return d;
}

class RecordingProgress final : public PairingProgress {
public:
    void addInfoLine(const std::wstring& text) override {
        std::lock_guard lock(mutex_);
        lines_.push_back(text);
        if (onLine) onLine(text);
    }
    void storePort(const std::wstring& portName) override {
        std::lock_guard lock(mutex_);
        port_ = portName;
    }
    void close() override { ++closes_; }

    std::vector<std::wstring> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::wstring port() {
        std::lock_guard lock(mutex_);
        return port_;
    }
    int closes() const { return closes_; }

    // Runs on the pairing thread after each line (to act as the user would).
    std::function<void(const std::wstring&)> onLine;

private:
    std::mutex mutex_;
    std::vector<std::wstring> lines_;
    std::wstring port_;
    std::atomic<int> closes_{0};
};

// An English-speaking context on a machine with one radio.
class BluetoothFixture {
protected:
    BluetoothFixture() : app(AppServices{machine.platform(), resources, kWindowMessageView}) {
        const std::wstring xml = utf8ToWide(readSkinFile("lan_en.xml"));
        const auto start = xml.find(L'<');
        if (start != std::wstring::npos) (void)resources.loadLanguage(xml.substr(start));
        app.languageId = 1033;
    }

    sim::SimMachine machine;
    tk::ResourceManager resources;
    AppContext app;
};

}  // namespace pos::test
