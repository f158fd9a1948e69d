// The toolkit's process set-up on Windows: instance handle, resources,
// message loop.
#pragma once

#include "toolkit/toolkit_process.h"

namespace pos::tk {

class Win32Toolkit final : public Toolkit {
public:
    void setInstance(void* instance) override { instance_ = instance; }
    void setResourceKind(ResourceKind kind) override { kind_ = kind; }
    ResourceManager& resources() override { return resources_; }
    void runMessageLoop() override;
    void shutdown() override;

    [[nodiscard]] void* instance() const noexcept { return instance_; }

private:
    void* instance_ = nullptr;
    ResourceKind kind_ = ResourceKind::Files;
    ResourceManager resources_;
};

}  // namespace pos::tk
