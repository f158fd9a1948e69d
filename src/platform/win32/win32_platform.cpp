#include "platform/win32/win32_platform.h"

#include "platform/win32/win32_basic_services.h"
#include "platform/win32/win32_spooler.h"
#include "platform/win32/win32_spooler_ports.h"
#include "platform/win32/win32_service_control.h"
#include "platform/win32/win32_device_setup.h"
#include "platform/win32/win32_pnp_installer.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_device_io.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_bluetooth.h"
#include "platform/win32/win32_session.h"

namespace pos::win32 {

struct Win32Platform::Services {
    Win32SystemInfo system;
    Win32Registry registry;
    Win32ModuleResources resources;
    Win32Clock clock;
    Win32ErrorTexts errors;
    Win32ComRuntime com;
    Win32Spooler spooler;
    Win32SpoolerPorts spoolerPorts;
    Win32ServiceControl serviceControl;
    Win32DeviceSetup deviceSetup;
    Win32PnpInstaller pnpInstaller;
    Win32FileSystem fileSystem;
    Win32DeviceIo deviceIo;
    Win32Shell shell;
    Win32Bluetooth bluetooth;
    std::unique_ptr<Sockets> sockets = makeSystemSockets();
    Win32Session session;
};

Win32Platform::Win32Platform()
    : services_(std::make_unique<Services>()),
      platform_(std::make_unique<Platform>(Platform{services_->system, services_->registry,
                                                    services_->resources, services_->clock,
                                                    services_->errors, services_->com,
                                                    services_->spooler,
                                                    services_->spoolerPorts,
                                                    services_->serviceControl,
                                                    services_->deviceSetup,
                                                    services_->pnpInstaller,
                                                    services_->fileSystem,
                                                    services_->deviceIo,
                                                    services_->shell,
                                                    services_->bluetooth,
                                                    *services_->sockets,
                                                    services_->session})) {}

Win32Platform::~Win32Platform() = default;

Platform& Win32Platform::platform() noexcept { return *platform_; }

}  // namespace pos::win32
