/*
 * Builds the platform's PortOutput, which reads a network port's host and port number through a
 * lambda that holds `ports` by reference.
 */
#include "output/port_output.h"

#include "ports/network_ports.h"

namespace pos {

PortOutput portOutputOf(DeviceIo& io, Sockets& sockets, SpoolerPorts& ports) {
    return PortOutput{io, sockets, [&ports](const std::wstring& name, std::wstring& host, std::uint32_t& port) {
                          return ReadNetworkPortConfig(ports, name, host, port);
                      }};
}

}  // namespace pos
