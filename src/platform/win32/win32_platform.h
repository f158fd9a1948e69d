// The real Windows behind the platform interfaces.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace pos::win32 {

class Win32Platform {
public:
    Win32Platform();
    ~Win32Platform();
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    [[nodiscard]] Platform& platform() noexcept;

private:
    struct Services;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Platform> platform_;
};

}  // namespace pos::win32
