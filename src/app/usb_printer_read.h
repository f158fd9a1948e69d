// Reading the attached USB printers for a list on screen: each device
// answers through its hub, and a slow one must not hold the window, so the
// read runs on a job and its result goes back to the window in a message.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "base/job_runner.h"
#include "devices/usb_printer_record.h"
#include "devices/usb_services.h"

namespace pos {

// The printers a read found, handed to the window that asked (on the job's
// thread: the callee passes them on to its window; a popup's callee keeps
// them in a mailbox and posts through its window's delivery gate).
using UsbPrintersDelivery = std::function<void(const std::vector<UsbPrinterRecord>& printers)>;

// Starts a job of `jobs` that lists the attached USB printers and hands
// them to `deliver`, unless a stop was asked meanwhile (the window is
// going). kNoJob when no thread could be started. The services must outlive
// the runner's jobs.
[[nodiscard]] JobRunner::JobId StartUsbPrinterRead(JobRunner& jobs, UsbServices usb, UsbPrintersDelivery deliver);

// The models the USB chooser's filter lets through: the known receipt
// printers.
[[nodiscard]] bool isSupportedUsbPrinter(const UsbPrinterRecord& record) noexcept;

// The device path of an arrived device ("\\?\USB#VID_0485&PID_0055#...")
// names a receipt printer the catalog knows.
[[nodiscard]] bool isKnownReceiptPrinterPath(std::wstring_view devicePath) noexcept;

}  // namespace pos
