#include "platform/win32/win32_platform.h"

#include "platform/win32/win32_basic_services.h"

namespace pos::win32 {

struct Win32Platform::Services {
    Win32SystemInfo system;
    Win32Registry registry;
    Win32ModuleResources resources;
    Win32Clock clock;
    Win32ErrorTexts errors;
    Win32ComRuntime com;
};

Win32Platform::Win32Platform()
    : services_(std::make_unique<Services>()),
      platform_(std::make_unique<Platform>(Platform{services_->system, services_->registry,
                                                    services_->resources, services_->clock,
                                                    services_->errors, services_->com})) {}

Win32Platform::~Win32Platform() = default;

Platform& Win32Platform::platform() noexcept { return *platform_; }

}  // namespace pos::win32
