// Reading the attached USB printers for a list on screen: each device
// answers through its hub, and a slow one must not hold the window, so the
// read runs on a job and its result comes back in a message.
#pragma once

#include <cstdint>

#include "base/job_runner.h"
#include "devices/usb_services.h"
#include "toolkit/window/window_handle.h"

namespace pos {

// Starts a job of `jobs` that lists the attached USB printers and sends
// `message` to `window` with a const std::vector<UsbPrinterRecord>* in
// lParam, unless a stop was asked meanwhile (the window is going). kNoJob
// when no thread could be started. The services must outlive the runner's jobs.
[[nodiscard]] JobRunner::JobId StartUsbPrinterRead(JobRunner& jobs, UsbServices usb, tk::WindowHandle window,
                                                   std::uint32_t message);

}  // namespace pos
