// The wizard's main window as the product makes it, with the line that
// heads its log in the demo (the machine is simulated) and the simulated
// system's look-up of a paired printer's serial port.
#pragma once

#include <memory>
#include <string>

#include "app/entry.h"
#include "devices/bluetooth_pairing.h"
#include "toolkit/message_box.h"

namespace pos::demo {

[[nodiscard]] std::unique_ptr<MainWindowHost> makeDemoMainWindow(AppContext& context, tk::MessageBoxes& boxes,
                                                                 std::wstring logHeading,
                                                                 SerialPortLookup findBluetoothPort);

}  // namespace pos::demo
