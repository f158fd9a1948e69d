// The main window as the entry function makes and drives it: the wizard's
// window with its popups.
#pragma once

#include <memory>

#include "app/entry.h"
#include "toolkit/message_box.h"

namespace pos {

class AppContext;

// The wizard's main window on the context, with its message boxes. The host
// keeps the window object (and its popups) until it is destroyed.
[[nodiscard]] std::unique_ptr<MainWindowHost> makeWizardMainWindow(AppContext& context, tk::MessageBoxes& boxes);

}  // namespace pos
