// The main window the product's entry function opens.
#pragma once

#include <memory>

#include "app/entry.h"

namespace pos {

// A main window on the given module instance.
[[nodiscard]] std::unique_ptr<MainWindowHost> makeProductMainWindow(void* instance);

}  // namespace pos
