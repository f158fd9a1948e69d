// The device installer's driver update for the plug-and-play install path:
// an empty device information list and UpdateDriverForPlugAndPlayDevicesW.
#pragma once

#include "platform/win32_error.h"

namespace pos {

class PnpInstaller {
public:
    virtual ~PnpInstaller() = default;
};

}  // namespace pos
