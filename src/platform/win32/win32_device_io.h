// The real Windows DeviceIo service: CreateFileW, overlapped WriteFile and
// ReadFile with timed waits, GetDefaultCommConfigW, SetCommState and
// SetCommTimeouts.
#pragma once

#include "platform/device_io.h"

namespace pos::win32 {

class Win32DeviceIo final : public DeviceIo {
public:
    Result<std::unique_ptr<DeviceFile>> openForWriting(const std::wstring& path) noexcept override;
    Result<std::unique_ptr<DeviceFile>> openForReadWrite(const std::wstring& path) noexcept override;
    Result<SerialConfig> defaultSerialConfig(const std::wstring& portName) noexcept override;
};

}  // namespace pos::win32
