// Text that a device chose (USB string descriptors, Bluetooth names, SNMP
// descriptions) made fit to show on one line of a list, a log or a
// console: no character in it can move the cursor, colour the console, end
// the line or turn the text around it. Records are built with it, so every
// view of them shows the same text.
#pragma once

#include <string>
#include <string_view>

namespace pos {

// True for what a device's text may not bring along: C0 and C1 controls,
// DEL, the line and paragraph separators (U+2028, U+2029) and the marks,
// embeddings, overrides and isolates of bidirectional text (U+061C,
// U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069).
[[nodiscard]] bool isDeviceTextControl(char32_t c) noexcept;

// The text with those characters dropped, except that a tab, a line end
// (CR, LF, VT, FF, NEL, U+2028, U+2029) becomes one blank so that the words
// on either side stay apart. Everything else, letters of any script
// included, is kept as it is.
[[nodiscard]] std::wstring deviceText(std::wstring_view text);

}  // namespace pos
