// A context on a simulated machine for the install engine's tests: the
// English text table, the generated driver package as the resource archive,
// and a main window that records every message it receives.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../tools/testpackage/test_package.h"
#include "app/app_context.h"
#include "platform/error_text.h"
#include "ui/window_messages.h"
#include "base/text.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_machine.h"
#include "support/skin_files.h"
#include "toolkit/headless/headless_window.h"

namespace pos::test {

// One message the window received. The text, red and clear fields are filled only for install-log
// messages.
struct ReceivedMessage {
    std::uint32_t id = 0;
    std::uintptr_t wParam = 0;
    std::wstring text;  // 752 only
    bool red = false;
    bool clear = false;
};

class EngineTest : public ::testing::Test {
protected:
    // Tests start from English texts, the package without installer files, and model 6 named
    // RX-POS58 on USB001.
    EngineTest()
        : context(AppServices{machine.platform(), resources, kWindowMessageView}),
          window([this](std::uint32_t id, std::uintptr_t w, std::intptr_t l) {
              ReceivedMessage m{id, w, {}, false, false};
              if (id == msg::kInstallLog) {
                  // For an install-log message, lParam points at a UiTextMessage. Its text is
                  // copied into the record during the call.
                  const auto* t = reinterpret_cast<const UiTextMessage*>(l);
                  m.text = t->text;
                  m.red = t->red != 0;
                  m.clear = t->clear != 0;
              }
              messages.push_back(m);
              return std::intptr_t{0};
          }) {
        const std::wstring xml = utf8ToWide(readSkinFile("lan_en.xml"));
        // Everything before the first '<' is dropped before the language XML is loaded.
        EXPECT_TRUE(resources.loadLanguage(xml.substr(xml.find(L'<'))));
        useGeneratedPackage(false);
        context.mainWindow = window.handle();
        context.languageId = 1033;
        context.settings.modelId = 6;
        context.settings.printerName = L"RX-POS58";
        context.settings.driverName = L"RX-POS58";
        context.settings.portName = L"USB001";
    }

    void setPackage(const std::map<std::string, std::string>& files) {
        // The packed bytes are passed together with the shared pointer that owns them.
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(testpackage::packZip(files));
        ASSERT_TRUE(resources.setResourceZip(*bytes, bytes));
    }

    // The generated package, packed once per test program.
    void useGeneratedPackage(bool installerFiles) {
        // A function-local static packs both packages on first use: index 0 without installer
        // files and index 1 with them. Every later test in the program reuses them.
        static const auto packed = [] {
            std::array<std::shared_ptr<std::vector<std::uint8_t>>, 2> zips;
            for (int i = 0; i < 2; ++i)
                zips[i] = std::make_shared<std::vector<std::uint8_t>>(
                    testpackage::packZip(testpackage::driverPackageFiles({i == 1})));
            return zips;
        }();
        const auto& zip = packed[installerFiles ? 1 : 0];
        ASSERT_TRUE(resources.setResourceZip(*zip, zip));
    }

    std::vector<std::wstring> logTexts() const {
        std::vector<std::wstring> out;
        for (const auto& m : messages)
            if (m.id == msg::kInstallLog && !m.clear) out.push_back(m.text);
        return out;
    }
    std::vector<std::wstring> redTexts() const {
        std::vector<std::wstring> out;
        for (const auto& m : messages)
            if (m.id == msg::kInstallLog && m.red) out.push_back(m.text);
        return out;
    }
    std::wstring text(const wchar_t* id) const { return resources.getText(id); }

    // Is a line starting with the text of id (optionally followed by more) in the log?
    bool logged(const std::wstring& start) const {
        for (const auto& t : logTexts())
            if (t.rfind(start, 0) == 0) return true;
        return false;
    }

    const DriverInfo8* driver(const std::wstring& name, const std::wstring& environment) {
        for (const auto& d : machine.spooler.drivers)
            if (equalsNoCase(d.name, name) && equalsNoCase(d.environment, environment)) return &d;
        return nullptr;
    }
    const PrinterInfo2* printer(const std::wstring& name) {
        for (const auto& p : machine.spooler.printers)
            if (p.printerName == name) return &p;
        return nullptr;
    }
    void addDriver(const std::wstring& name, const std::wstring& environment) {
        DriverInfo8 d;
        d.version = 3;
        d.name = name;
        d.environment = environment;
        machine.spooler.drivers.push_back(d);
    }
    void addPrinter(const std::wstring& name, const std::wstring& driverName, const std::wstring& port) {
        PrinterInfo2 p;
        p.printerName = name;
        p.driverName = driverName;
        p.portName = port;
        p.printProcessor = L"WinPrint";
        p.attributes = 0x40;
        machine.spooler.printers.push_back(p);
    }

    // The machine and resources come before the context, because the context is built from them.
    sim::SimMachine machine;
    tk::ResourceManager resources;
    std::vector<ReceivedMessage> messages;
    // The context before the window: the window goes first, so a job the
    // context's runner still joins sends to nobody instead of waiting.
    AppContext context;
    tk::HeadlessWindow window;
};

}  // namespace pos::test
