// The real Windows DeviceSetup service.
#pragma once

#include "platform/device_setup.h"

namespace pos::win32 {

class Win32DeviceSetup final : public DeviceSetup {
public:
};

}  // namespace pos::win32
