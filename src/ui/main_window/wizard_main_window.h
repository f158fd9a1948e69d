// The main window as the entry function makes and drives it.
#pragma once

#include <functional>
#include <memory>

#include "app/entry.h"
#include "app/wizard_dialogs.h"
#include "toolkit/message_box.h"

namespace pos {

class AppContext;
class CMainWnd;

// Makes the popups of a main window (they are owned by the window's host).
using WizardDialogsFactory = std::function<std::unique_ptr<WizardDialogs>(CMainWnd&)>;

// The wizard's main window on the context, with its message boxes and
// popups. The host keeps the window object until it is destroyed.
[[nodiscard]] std::unique_ptr<MainWindowHost> makeWizardMainWindow(AppContext& context, tk::MessageBoxes& boxes,
                                                                   WizardDialogsFactory makeDialogs = nullptr);

}  // namespace pos
