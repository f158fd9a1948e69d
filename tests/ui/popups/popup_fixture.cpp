/*
 * Sets up and tears down the headless popup tests. The constructor packs the named skin files into
 * one archive, loads the resource map and the English texts from it, and clears the shared toolkit
 * and modal state left by earlier tests. start() then builds the platform, the app context and the
 * dialogs in that order, each holding the one before it. track() keeps the pairing jobs of info
 * popups so the destructor can wait for them. It then checks that every queued modal script ran
 * and that no popup timed out.
 */
#include "ui/popups/popup_fixture.h"

#include <chrono>
#include <map>
#include <thread>

#include "ports/bluetooth_port_lookup.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_bluetooth_ports.h"
#include "support/skin_files.h"
#include "toolkit/headless/headless_native_window.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/window/paint_manager.h"
#include "ui/popups/pop_show_info.h"
#include "ui/window_messages.h"

namespace pos::test {

PopupFixture::PopupFixture() {
    std::map<std::string, std::string> files;
    // Each file is read from the skin folder and stored under its bare name, which is the name the
    // resource calls below use inside the archive.
    for (const char* name : {"res.xml", "msg.xml", "pop_add_netport.xml", "pop_search_ble.xml", "pop_show_info.xml",
                             "pop_showusb.xml", "listitemex.xml", "listitemex_blue.xml", "lan_en.xml", "lan_cn.xml"})
        files[name] = readSkinFile(name);
    archive = buildArchive(files);
    EXPECT_TRUE(resources.setResourceZip(archive));
    EXPECT_TRUE(resources.loadResourceMap(L"res.xml"));
    EXPECT_TRUE(resources.loadLanguage(L"lan_en.xml"));
    // Clears state that outlives a test: shared skin definitions and modal scripts. A modal open
    // past ten seconds counts as a timeout. The two takes below drop counts left by earlier tests.
    tk::CPaintManagerUI::resetSharedDefinitions();
    tk::headless::clearModalScripts();
    tk::headless::setModalTimeLimit(std::chrono::seconds(10));
    (void)tk::headless::takeModalTimeouts();
    (void)tk::takeHeadlessQuitCode();
}

PopupFixture::~PopupFixture() {
    // Polls each tracked job every 10 ms, at most 1000 times (about ten seconds per job), until no
    // owner of it is left.
    for (const auto& job : pairings)
        for (int i = 0; i < 1000 && !job.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A script queued with onNextModal and never used means its popup never opened.
    EXPECT_EQ(tk::headless::pendingModalScripts(), 0) << "a popup the test expected did not open";
    EXPECT_EQ(tk::headless::takeModalTimeouts(), 0) << "a popup was left open";
    tk::headless::clearModalScripts();
}

void PopupFixture::loadScenario(const std::string& name) {
    std::wstring error;
    // The wide error text is narrowed one character at a time, so only ASCII text reads correctly
    // in the failure message.
    ASSERT_TRUE(sim::loadScenarioFile(machine, std::string(POS_SKIN_DIR) + "/../scenarios/" + name, error))
        << std::string(error.begin(), error.end());
}

void PopupFixture::start(Bluetooth* bluetooth, Clock* clock, Sockets* sockets) {
    Platform& p = machine.platform();
    // Every service is taken from the machine's platform except the three that the caller may
    // replace; a null pointer keeps the machine's own.
    platform.emplace(Platform{p.system, p.registry, p.resources, clock ? *clock : p.clock, p.errors, p.com, p.spooler,
                              p.spoolerPorts, p.serviceControl, p.deviceSetup, p.pnpInstaller, p.fileSystem,
                              p.deviceIo, p.shell, bluetooth ? *bluetooth : p.bluetooth,
                              sockets ? *sockets : p.sockets, p.session});
    // app refers to *platform and popups to *app. The optionals are declared in that order, so
    // they are destroyed in reverse and each outlives its user.
    app.emplace(AppServices{*platform, resources, kWindowMessageView});
    app->languageId = kLangEnglish;
    // Each look-up brings a paired device's virtual COM port nearer, as the
    // system creates it some time after pairing.
    SerialPortLookup lookup = [this, system = systemSerialPortLookup(platform->deviceSetup)](std::wstring_view address,
                                                                                std::wstring& port) {
        // The note is made before forwarding to the system lookup, which is captured by value from
        // the replaced platform's device setup.
        sim::noteBluetoothPortLookup(machine, address);
        return system(address, port);
    };
    // The dialogs get no owner window and share the fixture's discovery object, which tests can
    // fill before opening a search popup.
    popups.emplace(PopupContext{*app, boxes, std::move(lookup)}, tk::WindowHandle{}, discovery);
}

void PopupFixture::track(tk::WindowImplBase& progress) {
    // Only info popups carry a pairing job; any other window is ignored.
    if (auto* info = dynamic_cast<CPopShowInfo*>(&progress)) pairings.push_back(info->job());
}

std::vector<std::wstring> PopupFixture::boxTexts() const {
    std::vector<std::wstring> texts;
    for (const auto& box : boxes.shown()) texts.push_back(box.text);
    return texts;
}

std::wstring PopupFixture::lastBox() const {
    const auto texts = boxTexts();
    return texts.empty() ? std::wstring() : texts.back();
}

bool PopupFixture::waitForBoxes(tk::UiDriver& ui, std::size_t count) {
    // Uses >= so extra boxes also count as reached; the result is whatever pumpUntil reports.
    return ui.pumpUntil([&] { return boxes.shown().size() >= count; });
}

}  // namespace pos::test
