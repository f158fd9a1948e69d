// The print spooler (winspool): printers, drivers, ports, monitors, the driver
// directory and the default printer.
#pragma once

#include "platform/win32_error.h"

namespace pos {

class Spooler {
public:
    virtual ~Spooler() = default;
};

}  // namespace pos
