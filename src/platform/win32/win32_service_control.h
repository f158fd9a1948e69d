// The real Service Control Manager behind the ServiceControl interface.
#pragma once

#include "platform/service_control.h"

namespace pos::win32 {

class Win32ServiceControl final : public ServiceControl {
public:
    Win32Error openManager(std::uint32_t access, std::unique_ptr<ServiceManager>& manager) override;
};

}  // namespace pos::win32
