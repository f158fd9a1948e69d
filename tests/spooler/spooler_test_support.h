// What the spooler tests share: a machine from scenario text, the English
// text table, and a main window that records what the removal sends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_context.h"
#include "ui/window_messages.h"
#include "base/text.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_machine.h"
#include "support/skin_files.h"
#include "toolkit/headless/headless_window.h"

namespace pos::test {

inline void loadMachine(sim::SimMachine& m, const std::string& xml) {
    std::wstring error;
    ASSERT_TRUE(sim::loadScenario(m, xml, ".", error)) << wideToUtf8(error);
}

inline void loadEnglish(tk::ResourceManager& resources) {
    const std::wstring xml = utf8ToWide(readSkinFile("lan_en.xml"));
    const auto start = xml.find(L'<');
    ASSERT_NE(start, std::wstring::npos);
    ASSERT_TRUE(resources.loadLanguage(xml.substr(start)));
}

// The main window as the removal sees it: every message is recorded as
// "msg <id> <wParam>", every log line as its text ("R " before red ones).
struct RecordingMainWindow {
    std::vector<std::wstring> events;
    tk::HeadlessWindow window{[this](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
        if (message == msg::kInstallLog) {
            const auto* line = reinterpret_cast<const UiTextMessage*>(lParam);
            events.push_back((line->red ? L"R " : L"") + line->text);
        } else {
            events.push_back(L"msg app+" + decimal(static_cast<std::int64_t>(message) - msg::kAppBase) + L" " + decimal(static_cast<std::int64_t>(wParam)));
        }
        return std::intptr_t{0};
    }};
    // Log lines only, without the window messages.
    [[nodiscard]] std::vector<std::wstring> lines() const {
        std::vector<std::wstring> out;
        for (const auto& e : events)
            if (e.rfind(L"msg ", 0) != 0) out.push_back(e);
        return out;
    }
};

}  // namespace pos::test
