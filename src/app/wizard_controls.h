// Controls of the wizard's pages as the context's handlers find them: by
// name inside the page container, tolerating a missing one.
#pragma once

#include <string_view>

#include "toolkit/controls/container.h"
#include "toolkit/window/paint_manager.h"

namespace pos {

template <class T>
[[nodiscard]] T* findInPage(tk::TabLayout* page, std::wstring_view name) {
    if (!page || !page->manager()) return nullptr;
    return dynamic_cast<T*>(page->manager()->findSubControlByName(page, name));
}

}  // namespace pos
