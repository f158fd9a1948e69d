// The simulated spooler ports service: the port list, a Standard TCP/IP
// monitor that keeps the records it is given, and configuration dialogs that
// answer what the scenario says.
#pragma once

#include "platform/spooler_ports.h"

namespace pos::sim {

class SimMachine;

class SimSpoolerPorts final : public SpoolerPorts {
public:
    explicit SimSpoolerPorts(SimMachine& m) : m_(m) {}

    Result<std::vector<PortInfo2>> enumPorts() override;
    Win32Error openXcv(std::wstring_view printerName, std::unique_ptr<XcvHandle>& handle) override;
    Win32Error configurePort(void* ownerWindow, std::wstring_view portName) override;

private:
    SimMachine& m_;
};

}  // namespace pos::sim
