// The toolkit as a process sets it up: the instance handle, where resources
// come from, the message boxes, the message loop and the shut-down.
#pragma once

#include "toolkit/message_box.h"
#include "formats/resources/resource_manager.h"

namespace pos::tk {

enum class ResourceKind { Files, Zip, ZipInModuleResource };

class Toolkit {
public:
    virtual ~Toolkit() = default;
    virtual void setInstance(void* instance) = 0;
    virtual void setResourceKind(ResourceKind kind) = 0;
    virtual ResourceManager& resources() = 0;
    // The process's message boxes: the system's on Windows, recorded (or
    // held) ones on the headless backend.
    virtual MessageBoxes& messageBoxes() = 0;
    // Runs the message loop until the quit message.
    virtual void runMessageLoop() = 0;
    virtual void shutdown() = 0;
};

}  // namespace pos::tk
