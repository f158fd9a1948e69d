#include "output/port_output.h"

#include "ports/network_ports.h"

namespace pos {

PortOutput portOutputOf(Platform& platform) {
    return PortOutput{platform.deviceIo, platform.sockets,
                      [&platform](const std::wstring& name, std::wstring& host, std::uint32_t& port) {
                          return ReadNetworkPortConfig(platform, name, host, port);
                      }};
}

}  // namespace pos
