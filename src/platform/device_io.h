// Raw device output: opening a device path for overlapped writing, a timed
// write, and the serial port's default configuration.
#pragma once

#include "platform/win32_error.h"

namespace pos {

class DeviceIo {
public:
    virtual ~DeviceIo() = default;
};

}  // namespace pos
