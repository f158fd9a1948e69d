// The real Windows Spooler service.
#pragma once

#include "platform/spooler.h"

namespace pos::win32 {

class Win32Spooler final : public Spooler {
public:
};

}  // namespace pos::win32
