// The printer's answer read back after a test print, on the status road of
// the port's kind (ports/port_kind.h): the device path of a USB printer or
// serial port (Bluetooth serial ports included) opened for reading and
// writing, or a new connection to a network printer's raw port. A parallel
// port is one-way: nothing is asked and the answer is NoAnswerExpected. Each
// answer may take up to 2 s.
#pragma once

#include "output/printer_status.h"
#include "output/raw_output.h"

namespace pos {

// The status request a catalog model understands: ESC/POS for the receipt
// printers, TSPL for the label printer, none for the others.
[[nodiscard]] StatusQuery statusQueryOfModel(int modelId) noexcept;

// Asks the printer behind the port for its state and decodes the answer.
// NotSupported for StatusQuery::None (nothing is opened); RequestFailed when
// the road could not carry the request (the device does not open, no
// connection, the write fails).
[[nodiscard]] PrinterState ReadPrinterStatus(const PortOutput& output, const PortEntry& port, StatusQuery query,
                                             std::uint32_t limitMs = kStatusAnswerLimitMs) noexcept;

}  // namespace pos
