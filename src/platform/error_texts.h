// The system's own message for a Win32 error code.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32_error.h"

namespace pos {

class ErrorTexts {
public:
    virtual ~ErrorTexts() = default;
    // FormatMessageW(FROM_SYSTEM | IGNORE_INSERTS | ALLOCATE_BUFFER) in the given
    // language: the text with the system's own line ending, or empty when the
    // system has no message for the code.
    virtual std::wstring message(Win32Error code, std::uint16_t languageId) = 0;
};

}  // namespace pos
