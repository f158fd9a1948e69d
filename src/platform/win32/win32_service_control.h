// The real Windows ServiceControl service.
#pragma once

#include "platform/service_control.h"

namespace pos::win32 {

class Win32ServiceControl final : public ServiceControl {
public:
};

}  // namespace pos::win32
