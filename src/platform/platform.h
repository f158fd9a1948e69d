// The operating system as the program uses it: one reference per service.
// Subsystems receive this bundle (or the single service they need) through
// their constructors; the real Windows and the simulated machine each fill it.
#pragma once

#include "platform/clock.h"
#include "platform/com_runtime.h"
#include "platform/error_texts.h"
#include "platform/module_resources.h"
#include "platform/registry.h"
#include "platform/system_info.h"
#include "platform/win32_error.h"

namespace pos {

struct Platform {
    SystemInfo& system;
    Registry& registry;
    ModuleResources& resources;
    Clock& clock;
    ErrorTexts& errors;
    ComRuntime& com;
};

}  // namespace pos
