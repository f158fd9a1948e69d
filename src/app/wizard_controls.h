// Controls of the wizard's pages as the context's handlers find them: by
// name inside the page container, tolerating a missing one.
#pragma once

#include <string_view>

#include "toolkit/controls/control.h"
#include "toolkit/window/paint_manager.h"

namespace pos {

template <class T>
[[nodiscard]] T* findInPage(tk::Control* pages, std::wstring_view name) {
    if (!pages || !pages->manager()) return nullptr;
    return dynamic_cast<T*>(pages->manager()->findSubControlByName(pages, name));
}

}  // namespace pos
