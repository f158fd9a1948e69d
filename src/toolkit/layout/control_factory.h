// Which control a layout element makes: the toolkit's own classes by
// element name, then custom creators registered by class name.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "toolkit/controls/control.h"

namespace pos::tk {

using ControlCreator = std::function<std::unique_ptr<Control>(std::wstring_view className)>;

// A control of the toolkit's own classes, or null for an unknown name.
[[nodiscard]] std::unique_ptr<Control> createBuiltinControl(std::wstring_view className);

// Process-wide registry of custom controls, consulted for elements the
// toolkit does not define. A later registration of a name replaces it.
void registerControlCreator(std::wstring_view className, std::function<std::unique_ptr<Control>()> creator);
void unregisterControlCreator(std::wstring_view className);
[[nodiscard]] std::unique_ptr<Control> createRegisteredControl(std::wstring_view className);

}  // namespace pos::tk
