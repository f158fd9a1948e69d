// What reading the attached USB printers uses: the device installer (the
// controllers, hubs and device nodes) and the registry (the spooler port
// each printer interface keeps).
#pragma once

#include "platform/device_setup.h"
#include "platform/registry.h"

namespace pos {

struct UsbServices {
    DeviceSetup& deviceSetup;
    Registry& registry;
};

}  // namespace pos
