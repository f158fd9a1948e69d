// BSD sockets behind the platform's socket interface (host builds).
#include "platform/sockets.h"

namespace pos {
namespace {

class PosixSockets final : public Sockets {};

}  // namespace

std::unique_ptr<Sockets> makeSystemSockets() { return std::make_unique<PosixSockets>(); }

}  // namespace pos
