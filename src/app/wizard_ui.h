// What the wizard's handlers reach on the window that calls them, for the
// length of one call: the page container whose controls they read and fill,
// the popups and the message boxes. The context keeps none of it, so no
// handler can reach into a window that is gone.
#pragma once

#include "app/wizard_dialogs.h"
#include "toolkit/message_box.h"

namespace pos {

namespace tk {
class Control;
}

struct WizardUi {
    tk::Control* pages = nullptr;  // "tab_switch"; null when the layout lacks it
    WizardDialogs& dialogs;
    tk::MessageBoxes& boxes;
};

}  // namespace pos
