// The USB device tree walk: from every host controller through its root hub
// and every external hub to each attached device, keeping the printers.
#pragma once

#include <vector>

#include "base/job_runner.h"
#include "devices/usb_printer_record.h"
#include "devices/usb_services.h"

namespace pos {

// Appends one record per attached USB printer, in walk order: controllers in
// the device installer's order, on each hub the ports from 1 upwards, an
// external hub walked where it hangs. Whatever can't be read is skipped;
// nothing is reported. A stop asked through `stop` ends the walk before the
// next controller or hub port, with the records found so far.
void WalkUsbPrinters(const UsbServices& usb, std::vector<UsbPrinterRecord>& records, const StopToken& stop = {});

}  // namespace pos
