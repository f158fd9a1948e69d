// Winsock behind the platform's socket interface (Windows builds).
#include "platform/sockets.h"
#include "platform/win32/windows_api.h"

namespace pos {
namespace {

class Win32Sockets final : public Sockets {};

}  // namespace

std::unique_ptr<Sockets> makeSystemSockets() { return std::make_unique<Win32Sockets>(); }

}  // namespace pos
