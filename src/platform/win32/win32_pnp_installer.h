// The real device installer's driver update.
#pragma once

#include "platform/pnp_installer.h"

namespace pos::win32 {

class Win32PnpInstaller final : public PnpInstaller {
public:
};

}  // namespace pos::win32
