// What the application tells the window it reports to (the wizard's main
// window, or the command line's progress window that stands in for it): log
// lines, the installing page's animations and button rows, the page shown,
// the install job's end, and the attached USB printers read for the port list. The window is named by its handle on every
// call, so a worker that outlives it reaches nothing. Each call returns once
// the window has taken it. The wizard layer implements it.
#pragma once

#include <string_view>
#include <vector>

#include "devices/usb_printer_record.h"
#include "toolkit/window/window_handle.h"

namespace pos {

struct InstallJobEnd;

enum class WizardPart {
    RemovalAnimation,  // the removal's busy animation
    InstallAnimation,  // the install's busy animation
    FinishedRow,       // the installing page's buttons after the job
    RunningRow,        // the installing page's buttons while it runs
    PrinterButtons,    // the installed printer's dialogs
};

class WizardView {
public:
    virtual ~WizardView() = default;
    // One log line; clear empties the log instead.
    virtual void logLine(tk::WindowHandle window, std::wstring_view text, bool red, bool clear) const = 0;
    virtual void show(tk::WindowHandle window, WizardPart part, bool on) const = 0;
    // 0 the settings page, 1 the installing page.
    virtual void selectPage(tk::WindowHandle window, int page) const = 0;
    virtual void installEnded(tk::WindowHandle window, const InstallJobEnd& end) const = 0;
    virtual void usbPrintersRead(tk::WindowHandle window, const std::vector<UsbPrinterRecord>& printers) const = 0;
};

}  // namespace pos
