// The real Windows spooler ports service (winspool).
#pragma once

#include "platform/spooler_ports.h"

namespace pos::win32 {

class Win32SpoolerPorts final : public SpoolerPorts {
public:
    Result<std::vector<PortInfo2>> enumPorts() override;
    Win32Error openXcv(std::wstring_view printerName, std::unique_ptr<XcvHandle>& handle) override;
    Win32Error configurePort(void* ownerWindow, std::wstring_view portName) override;
};

}  // namespace pos::win32
