// Raw output on the program's platform: the device and socket services, and
// the Standard TCP/IP port monitor as the source of a network port's address.
#pragma once

#include "output/raw_output.h"
#include "platform/spooler_ports.h"

namespace pos {

// `ports` must outlive the result.
[[nodiscard]] PortOutput portOutputOf(DeviceIo& io, Sockets& sockets, SpoolerPorts& ports);

}  // namespace pos
