// One run's world for the flows of the application context: a simulated
// machine loaded from a scenario file, the English text table with the
// generated driver package as the resource archive, a main window that
// records every log line and message, recorded message boxes, and the
// context on top.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "fault_sweep.h"
#include "platform/sim/sim_machine.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/headless/recording_message_boxes.h"
#include "formats/resources/resource_manager.h"

namespace pos::sweep {

struct LogLine {
    std::wstring text;
    bool red = false;
};

class AppWorld {
public:
    // scenario: a file name of scenarios/, or empty for the default machine.
    explicit AppWorld(const std::string& scenario, bool installerFiles = false);
    AppWorld(const AppWorld&) = delete;
    AppWorld& operator=(const AppWorld&) = delete;

    [[nodiscard]] std::wstring text(const wchar_t* id) const { return resources.getText(id); }
    [[nodiscard]] std::wstring text(const wchar_t* id, const std::wstring& arg) const;
    // The reason the log gives for an error code: the system's text and the code.
    [[nodiscard]] std::wstring reason(Win32Error code);
    // Is there a red line that carries the injected error's reason?
    [[nodiscard]] bool reasonInRed(const Injection& injection);
    [[nodiscard]] bool logged(const std::wstring& start) const;
    [[nodiscard]] bool loggedRed(const std::wstring& start) const;
    // The lines as one text, for failure messages.
    [[nodiscard]] std::string logDump() const;

    sim::SimMachine machine;
    tk::ResourceManager resources;
    std::vector<LogLine> log;
    std::vector<std::uint32_t> messages;  // every message the window got, in order
    tk::HeadlessWindow window;
    tk::RecordingMessageBoxes boxes;
    AppContext context;
};

// The machine of an AppWorld, for Flow::machine.
inline sim::SimMachine& machineOf(AppWorld& world) { return world.machine; }

// The printers and drivers of the spooler as the inventory lists them.
void takeInventory(AppWorld& world);

}  // namespace pos::sweep
