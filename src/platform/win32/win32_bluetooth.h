// The real Windows Bluetooth service.
#pragma once

#include "platform/bluetooth.h"

namespace pos::win32 {

class Win32Bluetooth final : public Bluetooth {
public:
};

}  // namespace pos::win32
