// The real Windows DeviceIo service.
#pragma once

#include "platform/device_io.h"

namespace pos::win32 {

class Win32DeviceIo final : public DeviceIo {
public:
};

}  // namespace pos::win32
