// The popups on a simulated machine, headless: the skin's layouts and
// language files in an archive, a context on the machine's services (some
// of them replaceable by gated ones), recorded message boxes and the
// dialogs the wizard opens. Scripts queued with headless::onNextModal act
// in each popup as it opens.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "devices/bluetooth_search.h"
#include "platform/sim/sim_machine.h"
#include "toolkit/headless/recording_message_boxes.h"
#include "toolkit/headless/ui_driver.h"
#include "ui/popups/popup_dialogs.h"

namespace pos::test {

class PopupFixture : public ::testing::Test {
protected:
    PopupFixture();
    ~PopupFixture() override;

    // Fills the machine from scenarios/<name>.
    void loadScenario(const std::string& name);
    // Builds the context and the dialogs; null keeps the machine's service.
    void start(Bluetooth* bluetooth = nullptr, Clock* clock = nullptr, Sockets* sockets = nullptr);
    PopupDialogs& dialogs() { return *popups; }

    [[nodiscard]] std::vector<std::wstring> boxTexts() const;
    [[nodiscard]] std::wstring lastBox() const;
    // Waits (pumping the popup) until the number of boxes reaches count.
    bool waitForBoxes(tk::UiDriver& ui, std::size_t count);
    [[nodiscard]] std::wstring text(std::wstring_view id) const { return resources.getText(id); }
    // Remembers the pairing worker of a progress popup: the fixture waits
    // for it to let go of its job before the machine it uses goes away.
    void track(tk::WindowImplBase& progress);

    sim::SimMachine machine;
    std::vector<std::uint8_t> archive;
    tk::ResourceManager resources;
    tk::RecordingMessageBoxes boxes;
    BluetoothDiscovery discovery;
    std::optional<Platform> platform;
    std::optional<AppContext> app;
    std::optional<PopupDialogs> popups;
    std::vector<std::weak_ptr<BluetoothPairingJob>> pairings;
};

}  // namespace pos::test
