// The main window as the entry function makes and drives it: the wizard's
// window with its popups.
#pragma once

#include <memory>

#include "app/app_context.h"
#include "app/entry.h"
#include "toolkit/message_box.h"

namespace pos {

class AppContext;

// The wizard's main window on the context, with its message boxes. The host
// keeps the window object (and its popups) until it is destroyed. The
// pairing finds a paired printer's serial port with findBluetoothPort, or
// with the system's look-up when none is given (the product).
[[nodiscard]] std::unique_ptr<MainWindowHost> makeWizardMainWindow(AppContext& context, tk::MessageBoxes& boxes,
                                                                   SerialPortLookup findBluetoothPort = {});

}  // namespace pos
