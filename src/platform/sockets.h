// TCP sockets, real on every build: Winsock on Windows, BSD sockets on the host.
#pragma once

#include <memory>

#include "platform/win32_error.h"

namespace pos {

class Sockets {
public:
    virtual ~Sockets() = default;
};

// The operating system's own sockets (Winsock on Windows, BSD on the host).
std::unique_ptr<Sockets> makeSystemSockets();

}  // namespace pos
