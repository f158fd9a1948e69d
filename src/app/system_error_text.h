// Failure reasons as the log shows them, and small path helpers shared by
// the engine, the removal and the Bluetooth pairing.
#pragma once

#include <string>
#include <string_view>

#include "i18n/language_entry.h"
#include "platform/platform.h"

namespace pos {

// The system's message for a Win32 error code in the given UI language
// (0x0409 when none is chosen yet), keeping its own line ending, then
// "(" code ")" and "\n". Empty when the system has no message for the code.
[[nodiscard]] std::wstring systemErrorText(Platform& platform, LangId languageId, Win32Error code);

// The part of a path after its last backslash (the whole path when it has none).
[[nodiscard]] std::wstring fileNameOfPath(std::wstring_view path);

}  // namespace pos
