// A command line run on a simulated machine: the English text table, the
// generated driver package (or one without driver files), the catalog and
// a console that records what the command prints.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../tools/testpackage/test_package.h"
#include "app/app_context.h"
#include "base/text.h"
#include "catalog/model_catalog.h"
#include "cli/command_line.h"
#include "cli/command_run.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_machine.h"
#include "support/skin_files.h"
#include "toolkit/headless/recording_message_boxes.h"
#include "ui/window_messages.h"

namespace pos::test {

inline constexpr wchar_t kDefaultLog[] = L"C:\\ProgramData\\Corvalen\\PosPrinterSetup\\install.log";

// A Windows 10 x64 shop PC with a USB, a serial and a TCP/IP port.
inline constexpr const char* kShopPc = R"xml(<machine>
  <os architecture="x64" version="10.0" build="19045" uilanguage="1033"/>
  <clock tick="5000" time="2026-12-13 09:05:03.042"/>
  <spoolerports>
    <port name="USB001" monitor="USB Monitor" description="Virtual printer port for USB"/>
    <port name="COM1:" monitor="Local Port" description="Local Port"/>
  </spoolerports>
</machine>)xml";

class CliTest : public ::testing::Test {
protected:
    CliTest() : context(AppServices{machine.platform(), resources, kWindowMessageView}) {
        const std::wstring xml = utf8ToWide(readSkinFile("lan_en.xml"));
        EXPECT_TRUE(resources.loadLanguage(xml.substr(xml.find(L'<'))));
        context.languageId = kLangEnglish;
        usePackage(true);
    }

    void load(const std::string& xml) {
        std::wstring error;
        ASSERT_TRUE(sim::loadScenario(machine, xml, ".", error)) << wideToUtf8(error);
    }

    // The generated package with the driver files, or one that has none;
    // installerFiles adds what the plug-and-play way needs.
    void usePackage(bool withDriverFiles, bool installerFiles = false) {
        std::map<std::string, std::string> files = {{"res.xml", "<res/>"}};
        if (withDriverFiles) files = testpackage::driverPackageFiles({installerFiles});
        auto zip = std::make_shared<std::vector<std::uint8_t>>(testpackage::packZip(files));
        ASSERT_TRUE(resources.setResourceZip(*zip, zip));
    }

    int run(const std::wstring& line) {
        const cli::ParsedCommand command = cli::parseCommandLine(cli::splitCommandLine(line));
        cli::CommandOutput out(context, machine.platform().session, boxes, command.value.quiet);
        return cli::runCommand(command, line, out);
    }

    std::wstring console() {
        std::lock_guard lock(machine.mutex);
        return machine.session.console;
    }
    // The log file's text after its byte-order mark; empty when missing.
    std::string logText(const std::wstring& path = kDefaultLog) {
        const auto bytes = sim::simFileContent(machine, path);
        if (!bytes) return {};
        return std::string(bytes->begin(), bytes->end());
    }
    std::vector<std::string> redLines(const std::wstring& path = kDefaultLog) {
        std::vector<std::string> out;
        std::string text = logText(path);
        for (std::size_t from = 0; from < text.size();) {
            std::size_t end = text.find("\r\n", from);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(from, end - from);
            if (line.find(" ERROR ") != std::string::npos) out.push_back(line.substr(line.find(" ERROR ") + 7));
            from = end + 2;
        }
        return out;
    }
    // The system's reason as a log file line shows it: the message, then
    // the code on the same line.
    static std::string reason(sim::SimMachine& m, Win32Error code) {
        std::string text = wideToUtf8(m.platform().errors.message(code, kLangEnglish));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text + "(" + std::to_string(code) + ")";
    }
    std::string reason(Win32Error code) { return reason(machine, code); }
    const PrinterInfo2* printer(const std::wstring& name) {
        for (const auto& p : machine.spooler.printers)
            if (p.printerName == name) return &p;
        return nullptr;
    }
    int driversNamed(const std::wstring& name) {
        int n = 0;
        for (const auto& d : machine.spooler.drivers) n += d.name == name ? 1 : 0;
        return n;
    }

    sim::SimMachine machine;
    tk::ResourceManager resources;
    tk::RecordingMessageBoxes boxes;
    AppContext context;
};

}  // namespace pos::test
