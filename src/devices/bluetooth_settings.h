// Fixed values of the Bluetooth printer set-up.
#pragma once

#include <cstdint>
#include <string_view>

namespace pos {

// The PIN the search popup offers when the user types none of their own:
// the factory PIN of the supported printers. Everything that needs a
// default PIN takes it from here.
inline constexpr std::wstring_view kDefaultBluetoothPin = L"8767";

// Device class of a printer: rendering service, imaging major class,
// printer minor class; and the value some printers announce instead.
inline constexpr std::uint32_t kPrinterClassOfDevice = 0x40680;
inline constexpr std::uint32_t kAlternatePrinterClassOfDevice = 0x1F1F;

// Inquiry length of a search, in units of 1.28 s.
inline constexpr std::uint8_t kSearchInquiryMultiplier = 7;

// Waiting for the serial port service and for the COM port: this many
// attempts with this pause after each failed one.
inline constexpr int kPairingAttempts = 41;
inline constexpr std::uint32_t kPairingRetryPauseMs = 250;

}  // namespace pos
