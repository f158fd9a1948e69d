// The spooler's ports: enumeration, the Standard TCP/IP port monitor's
// transceive calls ("AddPort", "GetConfigInfo") and the port configuration
// dialog.
#pragma once

#include "platform/win32_error.h"

namespace pos {

class SpoolerPorts {
public:
    virtual ~SpoolerPorts() = default;
};

}  // namespace pos
