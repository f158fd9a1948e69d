// Which USB printer is attached to which spooler port (USB001 ...): the list
// of attached USB printers.
#pragma once

#include <vector>

#include "base/job_runner.h"
#include "devices/usb_printer_record.h"
#include "devices/usb_services.h"

namespace pos {

// Clears the list and fills it with the USB walk's records; only when the
// walk finds none, with one record per USB printer interface (port name from
// the registry, device path = the printer interface path, ids 0). Reads the
// devices through their hubs: the wizard runs it on a job, whose stop ends
// the walk early (and skips the fallback). 0, or the device installer's
// error when the walk found nothing and the interface list could not be
// opened either: then nothing was read, which is not "no printer".
Win32Error ListAttachedUsbPrinters(const UsbServices& usb, std::vector<UsbPrinterRecord>& records,
                                   const StopToken& stop = {});

}  // namespace pos
