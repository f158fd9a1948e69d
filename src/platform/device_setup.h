// Device installation: setupapi device-interface enumeration, device
// properties and keys, the configuration manager's tree walk, USB hub
// requests and the plug-and-play driver update.
#pragma once

#include "platform/win32_error.h"

namespace pos {

class DeviceSetup {
public:
    virtual ~DeviceSetup() = default;
};

}  // namespace pos
