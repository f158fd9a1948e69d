// The Service Control Manager as the program uses it for the "Spooler" service.
#pragma once

#include "platform/win32_error.h"

namespace pos {

class ServiceControl {
public:
    virtual ~ServiceControl() = default;
};

}  // namespace pos
