// The Bluetooth API: radios, device search, authentication with a PIN and the
// serial-port service state.
#pragma once

#include "platform/win32_error.h"

namespace pos {

class Bluetooth {
public:
    virtual ~Bluetooth() = default;
};

}  // namespace pos
