// The operating system as the program uses it: one reference per service.
// Subsystems receive this bundle (or the single service they need) through
// their constructors; the real Windows and the simulated machine each fill it.
#pragma once

#include "platform/bluetooth.h"
#include "platform/clock.h"
#include "platform/com_runtime.h"
#include "platform/device_io.h"
#include "platform/device_setup.h"
#include "platform/error_texts.h"
#include "platform/file_system.h"
#include "platform/module_resources.h"
#include "platform/pnp_installer.h"
#include "platform/registry.h"
#include "platform/service_control.h"
#include "platform/session.h"
#include "platform/shell.h"
#include "platform/sockets.h"
#include "platform/spooler.h"
#include "platform/spooler_ports.h"
#include "platform/system_info.h"
#include "platform/win32_error.h"

namespace pos {

struct Platform {
    SystemInfo& system;
    Registry& registry;
    ModuleResources& resources;
    Clock& clock;
    ErrorTexts& errors;
    ComRuntime& com;
    Spooler& spooler;
    SpoolerPorts& spoolerPorts;
    ServiceControl& serviceControl;
    DeviceSetup& deviceSetup;
    PnpInstaller& pnpInstaller;
    FileSystem& fileSystem;
    DeviceIo& deviceIo;
    Shell& shell;
    Bluetooth& bluetooth;
    Sockets& sockets;
    Session& session;
};

}  // namespace pos
