// Test support for the toolkit: a resource manager over an archive built in
// memory (layout fixtures, the English language file), a window whose layout
// is named by the test, and a recorder of the notifications it receives.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolkit/headless/ui_driver.h"
#include "formats/resources/resource_manager.h"
#include "toolkit/window/window_impl_base.h"

namespace pos::tk::test {

// layouts/<name> from the test data folder.
std::string layoutFixture(const std::string& name);

// A resource manager holding the given files plus res.xml and lan_en.xml
// (loaded into the text table).
using Files = std::map<std::string, std::string>;

class UiResources {
public:
    explicit UiResources(Files files = {});
    ResourceManager& get() noexcept { return resources_; }

private:
    std::vector<std::uint8_t> archive_;
    ResourceManager resources_;
};

struct Seen {
    std::wstring type;
    std::wstring sender;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    bool optionSelected = false;  // the sender's state when an option notified
};

class TestWindow : public WindowImplBase {
public:
    TestWindow(ResourceManager& resources, std::wstring skin) : WindowImplBase(resources), skin_(std::move(skin)) {}

    std::wstring getWindowClassName() const override { return windowClass; }
    std::wstring getSkinFile() override { return skin_; }
    void notify(Notification& n) override;
    std::intptr_t handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                      bool& handled) override;
    void initWindow() override { ++inits; }

    bool open(WindowHandle owner = {}, std::uint32_t style = 0) { return create(owner, L"test", style, 0, 0, 0, 300, 200); }

    std::vector<Seen> seen;
    std::map<std::uint32_t, std::function<std::intptr_t(std::uintptr_t, std::intptr_t)>> messages;
    std::function<void(Notification&)> onNotify;
    int inits = 0;
    std::wstring windowClass = L"TestWnd";

    // Types of the notifications seen, in order (windowinit left out).
    std::vector<std::wstring> types() const;

private:
    std::wstring skin_;
};

}  // namespace pos::tk::test
