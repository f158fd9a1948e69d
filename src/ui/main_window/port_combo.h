// The settings page's port combo: what a row shows.
#pragma once

#include "app/app_context.h"

#include <string>


namespace pos {

// USB and serial ports with the device's name after " - " when it has one,
// every other port by its name alone.
[[nodiscard]] std::wstring portRowText(const PortEntry& port);

}  // namespace pos
