// The toolkit's process set-up on Windows: instance handle, resources, the
// system's message boxes, message loop.
#pragma once

#include "toolkit/toolkit_process.h"
#include "toolkit/win32/win32_message_boxes.h"

namespace pos::tk {

class Win32Toolkit final : public Toolkit {
public:
    void setInstance(void* instance) override { instance_ = instance; }
    void setResourceKind(ResourceKind kind) override { kind_ = kind; }
    ResourceManager& resources() override { return resources_; }
    MessageBoxes& messageBoxes() override { return boxes_; }
    void runMessageLoop() override;
    void shutdown() override;

    [[nodiscard]] void* instance() const noexcept { return instance_; }

private:
    void* instance_ = nullptr;
    ResourceKind kind_ = ResourceKind::Files;
    ResourceManager resources_;
    win32::Win32MessageBoxes boxes_;
};

}  // namespace pos::tk
