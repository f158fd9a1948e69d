// Failure reasons as the log shows them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/error_texts.h"

namespace pos {

// The system's message for a Win32 error code in the given UI language
// (0x0409 when none is chosen yet), keeping its own line ending, then
// "(" code ")" and "\n". Empty when the system has no message for the code.
[[nodiscard]] std::wstring systemErrorText(ErrorTexts& errors, std::uint16_t languageId, Win32Error code);

}  // namespace pos
