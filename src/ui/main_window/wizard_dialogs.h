// The popups the main window opens: each runs modally over it and returns
// its close code (1 confirmed, 0 cancelled) with its result in the
// argument. The popups implement this (PopupDialogs); tests script it.
#pragma once

#include "app/app_context.h"

#include <string>
#include <string_view>


namespace pos {

class WizardDialogs {
public:
    virtual ~WizardDialogs() = default;
    // The two-button message window (confirm 1, cancel or close 0).
    virtual int showMessage(std::wstring_view title, std::wstring_view text) = 0;
    // The network port popup; on 1, portName holds the created port's name.
    virtual int addNetworkPort(std::wstring& portName) = 0;
    // The Bluetooth search and pairing popup; on 1, portName holds the
    // paired printer's serial port, ending in ":" ("COM5:").
    virtual int pairBluetoothPrinter(std::wstring& portName) = 0;
    // The USB printer chooser; on 1, printer holds the chosen record.
    virtual int chooseUsbPrinter(UsbPrinterRecord& printer) = 0;
};

}  // namespace pos
