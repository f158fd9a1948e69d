// The real Windows DeviceIo service: CreateFileW, overlapped WriteFile with
// a timed wait, GetDefaultCommConfigW and SetCommState.
#pragma once

#include "platform/device_io.h"

namespace pos::win32 {

class Win32DeviceIo final : public DeviceIo {
public:
    Result<std::unique_ptr<DeviceFile>> openForWriting(const std::wstring& path) noexcept override;
    Result<SerialConfig> defaultSerialConfig(const std::wstring& portName) noexcept override;
};

}  // namespace pos::win32
