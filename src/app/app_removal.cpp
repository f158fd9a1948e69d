// What the removal uses of the system.
#include "app/app_context.h"
#include "spooler/removal.h"

namespace pos {

RemovalServices AppContext::removalServices() const {
    Platform& os = platform();
    return RemovalServices{os.spooler, os.system, os.serviceControl, os.clock, os.registry};
}

}  // namespace pos
