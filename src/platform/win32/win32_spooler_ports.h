// The real Windows spooler ports service.
#pragma once

#include "platform/spooler_ports.h"

namespace pos::win32 {

class Win32SpoolerPorts final : public SpoolerPorts {
public:
};

}  // namespace pos::win32
