/*
 * Builds the world each fault-sweep run starts from and reads back what it recorded. The
 * constructor loads a scenario into the simulated machine and puts the English text table and a
 * packed driver package into the resource manager. It also wires the headless window's handler to
 * record every message id and every install-log line with its red flag. The package and the table
 * are made once per program through function-local statics and shared by every world. The helpers
 * then search the recorded log by reason text or line prefix, or dump it for failure messages.
 */
#include "sweep_world.h"

#include <array>

#include "../../tools/testpackage/test_package.h"
#include "ui/window_messages.h"
#include "base/text.h"
#include "platform/error_text.h"
#include "platform/sim/scenario_file.h"
#include "spooler/inventory.h"
#include "support/skin_files.h"

namespace pos::sweep {
namespace {

// The generated package, with and without the plug-and-play path's files,
// packed once per program.
std::shared_ptr<std::vector<std::uint8_t>> packedPackage(bool installerFiles) {
    // The lambda runs once, on the first call; slot 0 holds the package without the plug-and-play
    // files and slot 1 the package with them, matching driverPackageFiles({i == 1}).
    static const auto packed = [] {
        std::array<std::shared_ptr<std::vector<std::uint8_t>>, 2> zips;
        for (int i = 0; i < 2; ++i)
            zips[static_cast<std::size_t>(i)] = std::make_shared<std::vector<std::uint8_t>>(
                testpackage::packZip(testpackage::driverPackageFiles({i == 1})));
        return zips;
    }();
    // Hands out the shared pointer so setResourceZip can keep the bytes alive alongside the view
    // of them.
    return packed[installerFiles ? 1 : 0];
}

const std::wstring& englishTable() {
    static const std::wstring xml = [] {
        const std::wstring all = utf8ToWide(test::readSkinFile("lan_en.xml"));
        // Keeps the text from the first '<' on, so nothing before the XML's opening tag reaches
        // loadLanguage.
        return all.substr(all.find(L'<'));
    }();
    return xml;
}

}  // namespace

AppWorld::AppWorld(const std::string& scenario, bool installerFiles)
    : window([this](std::uint32_t id, std::uintptr_t, std::intptr_t l) {
          messages.push_back(id);
          if (id == msg::kInstallLog) {
              const auto* line = reinterpret_cast<const UiTextMessage*>(l);
              if (!line->clear) log.push_back(LogLine{line->text, line->red != 0});
          }
          return std::intptr_t{0};
      }),
      context(AppServices{machine.platform(), resources, kWindowMessageView}) {
    if (!scenario.empty()) {
        std::wstring error;
        EXPECT_TRUE(sim::loadScenarioFile(machine, std::string(POS_SCENARIO_DIR) + "/" + scenario, error))
            << wideToUtf8(error);
    }
    EXPECT_TRUE(resources.loadLanguage(englishTable()));
    const auto zip = packedPackage(installerFiles);
    EXPECT_TRUE(resources.setResourceZip(*zip, zip));
    context.mainWindow = window.handle();
    // 1033 is the US English language id, the same one reason() asks the system's error texts in.
    context.languageId = 1033;
}

std::wstring AppWorld::text(const wchar_t* id, const std::wstring& arg) const {
    return fillFormat(resources.getText(id), arg);
}

std::wstring AppWorld::reason(Win32Error code) { return systemErrorText(machine.platform().errors, 1033, code); }

bool AppWorld::reasonInRed(const Injection& injection) {
    const std::wstring why = reason(injection.error);
    // Drops the last character so the text still matches inside a longer log line; an empty reason
    // leaves an empty core, which matches no line.
    const std::wstring core = why.substr(0, why.size() - 1);  // without the line feed
    for (const auto& line : log)
        if (line.red && !core.empty() && line.text.find(core) != std::wstring::npos) return true;
    return false;
}

bool AppWorld::logged(const std::wstring& start) const {
    for (const auto& line : log)
        if (line.text.rfind(start, 0) == 0) return true;
    return false;
}

bool AppWorld::loggedRed(const std::wstring& start) const {
    for (const auto& line : log)
        if (line.red && line.text.rfind(start, 0) == 0) return true;
    return false;
}

std::string AppWorld::logDump() const {
    std::string out;
    // Red lines are marked with "R" in the margin so the dump shows which lines the log coloured.
    for (const auto& line : log) out += (line.red ? "  R " : "    ") + wideToUtf8(line.text) + "\n";
    return out;
}

void takeInventory(AppWorld& world) {
    Platform& p = world.machine.platform();
    // Drivers are listed before printers; each list is filled from the simulated spooler into the
    // context.
    listInstalledDrivers(p.spooler, p.system, world.context.installedDrivers);
    listInstalledPrinters(p.spooler, p.system, world.context.installedPrinters);
}

}  // namespace pos::sweep
