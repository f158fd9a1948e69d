// A plain top-level window that ends the message loop when it closes: the
// main window until the skinned wizard window takes its place.
#pragma once

#include <memory>

#include "app/entry.h"

namespace pos::tk {

std::unique_ptr<MainWindowHost> makePlainMainWindow(void* instance);

}  // namespace pos::tk
