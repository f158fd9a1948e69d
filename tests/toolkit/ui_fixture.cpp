/*
 * Builds in-memory resource archives for toolkit tests and implements the recording test window.
 * notify logs each notification before passing it on. Custom messages go to handlers the test
 * registers in a map. types() lists what was seen, leaving out the window-init event.
 */
#include "toolkit/ui_fixture.h"

#include "support/skin_files.h"
#include "toolkit/controls/option.h"

namespace pos::tk::test {

std::string layoutFixture(const std::string& name) { return pos::test::readTextFile(pos::test::testDataPath("layouts/" + name)); }

UiResources::UiResources(Files files) {
    // emplace leaves a res.xml or lan_en.xml that the caller already supplied in place, so a test
    // can override these defaults.
    files.emplace("res.xml",
                  "<Res><Layout id=\"XML_MAIN\" file=\"main.xml\"/><Layout id=\"XML_MSG\" file=\"msg.xml\"/></Res>");
    files.emplace("lan_en.xml", pos::test::readSkinFile("lan_en.xml"));
    archive_ = pos::test::buildArchive(files);
    // If the archive is rejected, neither the map nor the language is loaded, and the manager
    // stays empty.
    if (resources_.setResourceZip(archive_)) {
        resources_.loadResourceMap(L"res.xml");
        resources_.loadLanguage(L"lan_en.xml");
    }
}

void TestWindow::notify(Notification& n) {
    Seen s{n.type, n.sender ? n.sender->name() : L"", n.wParam, n.lParam};
    // The option's selection is captured at notification time, because later clicks change it.
    if (auto* o = dynamic_cast<Option*>(n.sender)) s.optionSelected = o->isSelected();
    seen.push_back(s);
    if (onNotify) onNotify(n);
    WindowImplBase::notify(n);
}

std::intptr_t TestWindow::handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                              bool& handled) {
    const auto it = messages.find(message);
    // Unregistered messages go to the base class. A registered handler marks the message handled
    // and its return value becomes the result.
    if (it == messages.end()) return WindowImplBase::handleCustomMessage(message, wParam, lParam, handled);
    handled = true;
    return it->second(wParam, lParam);
}

std::vector<std::wstring> TestWindow::types() const {
    std::vector<std::wstring> out;
    for (const Seen& s : seen)
        if (s.type != notify::kWindowInit) out.push_back(s.type);
    return out;
}

}  // namespace pos::tk::test
