// The wizard's main window as the product makes it, with the line that
// heads its log in the demo: the machine is simulated.
#pragma once

#include <memory>
#include <string>

#include "app/entry.h"
#include "toolkit/message_box.h"

namespace pos::demo {

[[nodiscard]] std::unique_ptr<MainWindowHost> makeDemoMainWindow(tk::MessageBoxes& boxes, std::wstring logHeading);

}  // namespace pos::demo
