// The wizard's page container as the context reaches it: the window that
// holds it, which selects a page of its own "tab_switch" when the view is
// told to (WizardView::selectPage). A window handle rather than a pointer
// into the window's control tree, so a context that outlives the window
// can't reach into a tree that is gone: a switch on a closed window does
// nothing.
#pragma once

#include "toolkit/window/window_handle.h"

namespace pos {

struct PageSwitch {
    tk::WindowHandle window;

    explicit operator bool() const noexcept { return static_cast<bool>(window); }
};

}  // namespace pos
